# `make install`: trailcast-cli and its manual page, on systems that run it natively (not from the
# sanitizer tree). The page is made by help2man from the program's own --help and --version, so
# it follows the options; docs/trailcast-cli.h2m adds the prose around them.
if(NOT WIN32 AND NOT TRAILCAST_SANITIZE)
  include(GNUInstallDirs)
  install(TARGETS trailcast-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  find_program(TRAILCAST_HELP2MAN help2man REQUIRED)
  set(manpage ${CMAKE_BINARY_DIR}/trailcast-cli.1)
  set(h2m ${CMAKE_SOURCE_DIR}/docs/trailcast-cli.h2m)
  add_custom_command(OUTPUT ${manpage}
    # --no-discard-stderr: the usage goes to standard error.
    COMMAND ${TRAILCAST_HELP2MAN} --no-info --no-discard-stderr --section 1
            --include ${h2m} --output ${manpage} $<TARGET_FILE:trailcast-cli>
    DEPENDS trailcast-cli ${h2m}
    COMMENT "Making the manual page of trailcast-cli"
    VERBATIM)
  add_custom_target(trailcast-cli-manpage ALL DEPENDS ${manpage})
  install(FILES ${manpage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
