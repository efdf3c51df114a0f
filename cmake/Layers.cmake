# Each library sees the headers of exactly the libraries it links. A folder's headers are
# reached as "folder/Header.h" through a directory of the build tree that holds one link, named
# after the folder, to the folder itself; a library adds that directory to its public include
# path, so what does not link it cannot include it. (The source root as an include directory
# would let any folder include any other and hide a wrong arrow.)
#
get_filename_component(TRAILCAST_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# trailcast_headers(TARGET FOLDER): TARGET and whatever links it see FOLDER's headers.
function(trailcast_headers target folder)
  set(shim ${CMAKE_BINARY_DIR}/include/${folder})
  if(NOT EXISTS ${shim}/${folder})
    file(MAKE_DIRECTORY ${shim})
    file(CREATE_LINK ${TRAILCAST_ROOT}/${folder} ${shim}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${shim})
  elseif(type MATCHES "LIBRARY")
    target_include_directories(${target} PUBLIC ${shim})
  else()
    target_include_directories(${target} PRIVATE ${shim})
  endif()
endfunction()
