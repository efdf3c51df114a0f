/*
 * Runs the map's window on the thread that created it. WindowProc finds the MapWindow object
 * behind the handle and passes messages to HandleMessage, which waits out the reply delay, changes
 * state_ and replies through Answer. Answer logs the call and starts a short timer; when it fires,
 * the window is invalidated and Paint draws from state_. Receiving and drawing are thus linked
 * only by state_ and the pending repaint.
 */
#include "standin/MapWindow.h"

#include <cmath>
#include <exception>
#include <vector>

#include "platform/win32/HandleOwner.h"
#include "standin/StandinProtocol.h"
#include "standin/TimedEvent.h"

namespace {

constexpr int kMargin = 8;
// Sentences may come far faster than a person can watch; the window shows them at this pace.
constexpr UINT kRepaintMs = 100;
// Tells this timer apart from others in WM_TIMER.
constexpr UINT_PTR kRepaintTimer = 1;
constexpr COLORREF kBackground = RGB(250, 248, 240);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kFault = RGB(200, 0, 0);
constexpr COLORREF kTrack = RGB(0, 70, 200);
constexpr COLORREF kMarker = RGB(220, 40, 40);
constexpr COLORREF kSkyLines = RGB(170, 170, 160);
constexpr COLORREF kSatelliteUsed = RGB(0, 150, 60);
// Pixels from the zenith to the horizon in the sky plot.
constexpr int kSkyRadius = 70;

// Raw counts, which mean a time only together with countsPerSecond_.
int64_t CounterNow() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

}  // namespace

bool MapWindow::RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // Any change of size redraws the whole window, because the track's scale and the sky plot's
  // place depend on it.
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // The library finds the map by this class name, so both sides must use the same constant.
  windowClass.lpszClassName = kStandinMapClass;
  return RegisterClassExA(&windowClass) != 0;
}

MapWindow::MapWindow(HINSTANCE instance, EventLog& log, EventLog* times, uint32_t replyDelayMs)
    : log_(log), times_(times), replyDelayMs_(replyDelayMs) {
  LARGE_INTEGER frequency;
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0)
    countsPerSecond_ = frequency.QuadPart;
  // The result is not needed: WindowProc stores the handle in window_ while this call is still
  // running, through the `this` passed as the last argument.
  CreateWindowExA(0, kStandinMapClass, "Trailcast stand-in moving map", WS_OVERLAPPEDWINDOW,
                  CW_USEDEFAULT, CW_USEDEFAULT, 720, 540, nullptr, nullptr, instance, this);
  if (window_) ShowWindow(window_, SW_SHOWNORMAL);
}

MapWindow::~MapWindow() {
  // Null when the user has already closed the window, since WM_NCDESTROY clears it.
  if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK MapWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MapWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MapWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE has stored the object.
  if (!self) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The link is cut on the last message, so nothing later can reach the object through this
    // handle. Clearing window_ keeps the destructor from destroying it twice.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // No exception may unwind into the system's code; the window shows it and goes on.
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (const std::exception& error) {
    self->fault_ = error.what();
  } catch (...) {
    self->fault_ = "unknown error";
  }
  InvalidateRect(window, nullptr, FALSE);
  return 0;
}

LRESULT MapWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Read before the reply delay and before any work, so the times show the sender's pace.
  const int64_t arrived = times_ ? CounterNow() : 0;
  switch (message) {
    // A ping is answered without being logged or changing any state.
    case kStandinPing:
      Sleep(replyDelayMs_);
      return kStandinMapAnswer;
    case kStandinStartApi:
      Sleep(replyDelayMs_);
      state_.StartApi();
      return Answer("START", arrived);
    case kStandinStopApi:
      Sleep(replyDelayMs_);
      state_.StopApi();
      return Answer("STOP", arrived);
    case WM_COPYDATA: {
      auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (!data || data->dwData != kStandinSentenceData) break;
      // The system's copy of the data lives until this message is answered.
      std::string sentence(static_cast<const char*>(data->lpData), data->cbData);
      // The delay holds up the window's thread and the waiting sender with it, so a delay longer
      // than the library's time-out makes the call fail there although the sentence is still
      // received here.
      Sleep(replyDelayMs_);
      state_.Receive(sentence);
      return Answer(sentence, arrived);
    }
    case WM_TIMER:
      if (wParam != kRepaintTimer) break;
      // Windows timers repeat until killed; this one is wanted once per batch of calls.
      KillTimer(window_, kRepaintTimer);
      repaintPending_ = false;
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_PAINT:
      Paint();
      return 0;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

LRESULT MapWindow::Answer(std::string_view event, int64_t arrived) {
  // A failed write does not change the reply; it is counted and shown in the status lines.
  if (!log_.Write(event)) ++failedWrites_;
  if (times_ && !times_->Write(TimedEvent(arrived, countsPerSecond_, event))) ++failedWrites_;
  // A timer already running is left alone: setting it again would restart its 100 ms, and a steady
  // faster stream would then put off the repaint for ever. If SetTimer fails the flag stays false
  // and the next call tries again.
  if (!repaintPending_)
    repaintPending_ = SetTimer(window_, kRepaintTimer, kRepaintMs, nullptr) != 0;
  return kStandinMapAnswer;
}

void MapWindow::Paint() {
  PaintDC paint(window_);
  RECT client;
  GetClientRect(window_, &client);
  int width = client.right - client.left;
  int height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return;

  // Drawn off screen and copied in one go, so that a repaint per sentence does not flicker.
  MemoryDC memory(CreateCompatibleDC(paint.Get()));
  GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(paint.Get(), width, height));
  if (!memory || !bitmap) return;
  // A GDI object should not be deleted while selected into a device context, so here and below
  // each is declared before its Selection and therefore destroyed after it.
  Selection bitmapSelection(memory.Get(), bitmap.Get());
  GdiObject<HBRUSH> background(CreateSolidBrush(kBackground));
  FillRect(memory.Get(), &client, background.Get());

  int textBottom = DrawStatus(memory.Get());
  // Leaves 16 pixels at the left, right and bottom. In a client area 700 by 500 with the text
  // ending at 100, the track gets left 16, top 108, width 668 and height 376.
  DrawTrack(memory.Get(), {kMargin * 2, textBottom + kMargin, width - kMargin * 4,
                           height - textBottom - kMargin * 3});
  if (state_.Sky().Received()) {
    // Drawn after the track and so on top of it, with the horizon's right edge 16 pixels from the
    // window's.
    DrawSky(memory.Get(), width - kMargin * 2 - kSkyRadius, textBottom + kMargin + kSkyRadius);
  }
  BitBlt(paint.Get(), 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY);
}

int MapWindow::DrawStatus(HDC dc) const {
  std::vector<StatusLine> lines = state_.StatusLines();
  if (!log_.IsOpen()) {
    lines.push_back({"Log: not open: " + log_.Path(), true});
  } else if (failedWrites_ > 0) {
    lines.push_back(
        {"Log: " + log_.Path() + "  (" + std::to_string(failedWrites_) + " writes failed)", true});
  } else {
    lines.push_back({"Log: " + log_.Path()});
  }
  if (!fault_.empty()) lines.push_back({"Fault: " + fault_, true});

  Selection font(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SetBkMode(dc, TRANSPARENT);
  int y = kMargin;
  for (const StatusLine& line : lines) {
    SetTextColor(dc, line.fault ? kFault : kText);
    TextOutA(dc, kMargin, y, line.text.data(), static_cast<int>(line.text.size()));
    y += metrics.tmHeight + 2;
  }
  return y;
}

void MapWindow::DrawTrack(HDC dc, PixelArea area) const {
  const ReceivedTrack& track = state_.Track();
  if (area.width <= 0 || area.height <= 0 || track.Size() == 0) return;

  TrackDrawing drawing = track.Draw(area);
  // A track with a single distinct pixel has no line to draw but still gets its marker below.
  if (!drawing.pieces.empty()) {
    std::vector<POINT> points;
    points.reserve(drawing.points.size());
    for (PixelPoint p : drawing.points) points.push_back({p.x, p.y});
    std::vector<DWORD> pieces(drawing.pieces.begin(), drawing.pieces.end());
    GdiObject<HPEN> trackPen(CreatePen(PS_SOLID, 2, kTrack));
    Selection pen(dc, trackPen.Get());
    PolyPolyline(dc, points.data(), pieces.data(), static_cast<DWORD>(pieces.size()));
  }
  GdiObject<HBRUSH> markerBrush(CreateSolidBrush(kMarker));
  Selection brush(dc, markerBrush.Get());
  Selection pen(dc, GetStockObject(NULL_PEN));
  PixelPoint last = track.LastPoint(area);
  // Ellipse leaves out the right and bottom edges of its box, so 6 on that side balances 5 on the
  // other.
  Ellipse(dc, last.x - 5, last.y - 5, last.x + 6, last.y + 6);
}

void MapWindow::DrawSky(HDC dc, int centreX, int centreY) const {
  // North up, east to the right as seen from below: the horizon outside, 30 and 60 degrees of
  // elevation inside, the zenith in the middle.
  GdiObject<HPEN> linePen(CreatePen(PS_SOLID, 1, kSkyLines));
  Selection pen(dc, linePen.Get());
  Selection hollow(dc, GetStockObject(NULL_BRUSH));
  for (int ring = 3; ring >= 1; --ring) {
    // Radii 70, 46 and 23, for the horizon, 30 and 60 degrees.
    const int r = kSkyRadius * ring / 3;
    Ellipse(dc, centreX - r, centreY - r, centreX + r + 1, centreY + r + 1);
  }
  Selection font(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  // Set again because the last status line may have left the fault colour in the device context.
  SetTextColor(dc, kText);
  TextOutA(dc, centreX - 3, centreY - kSkyRadius - 14, "N", 1);
  GdiObject<HBRUSH> usedBrush(CreateSolidBrush(kSatelliteUsed));
  for (const SatelliteSeen& satellite : state_.Sky().InView()) {
    const double pi = 3.14159265358979323846;
    // Distance from the middle falls evenly with elevation: 70 at the horizon, 35 at 45 degrees, 0
    // at the zenith.
    const double r = kSkyRadius * (90.0 - satellite.elevation) / 90.0;
    const double azimuth = satellite.azimuth * pi / 180.0;
    const int x = centreX + static_cast<int>(std::lround(r * std::sin(azimuth)));
    // Pixel rows count downwards, so north is subtracted. A satellite at elevation 30 and azimuth
    // 90 lands 47 pixels right of the centre and level with it.
    const int y = centreY - static_cast<int>(std::lround(r * std::cos(azimuth)));
    const bool used = state_.Sky().Used(satellite.prn);
    Selection brush(dc, used ? static_cast<HGDIOBJ>(usedBrush.Get()) : GetStockObject(NULL_BRUSH));
    Ellipse(dc, x - 4, y - 4, x + 5, y + 5);
    const std::string prn = std::to_string(satellite.prn);
    TextOutA(dc, x + 6, y - 6, prn.data(), static_cast<int>(prn.size()));
  }
}
