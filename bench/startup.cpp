// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up benchmark: how long a program takes from being started to mapping
// its window and to showing that window's first frame, how much processor time
// its threads had by then, and how much memory it has used; the game and the
// floor (bench/floor.cpp) in turn, so that both see the same machine, and the
// game's figures as multiples of the floor's.
//
//   bench_startup [--wine] ROUNDS GAME FLOOR [--instructions | --two-builds]
//
// --two-builds weighs two builds of the game against each other instead: FLOOR
// is the second, waited for in the game's colours.
// --wine starts both under wine (TARVINA_WINE names wine's loader, as
// tests/under_wine.sh sets it), on the prefix and display the caller set up.
// --instructions also runs each once under callgrind and counts the
// instructions, all threads, up to the end of its first frame (Qt's first
// QBackingStore::flush): slower, but the same figure run after run. With
// TARVINA_CALLGRIND_DIR set, the two profiles are kept there, as game.callgrind
// and floor.callgrind, for callgrind_annotate.
//
// Needs an X server (DISPLAY) with nothing else on it and no window manager.
// Each program's window is found once, in a round before the measured ones; a
// round then ends when one pixel, inside the level 5 button (the floor's
// background at the same place), shows its colour: the first frame reaches the
// screen whole. Each program is then asked to close its window, as a window
// manager asks, and must end by itself.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr uint32_t kGreen = 0x80FF80;   // both windows' background
constexpr uint32_t kYellow = 0xFFFF80;  // the game's buttons
// Where the pixel lies inside the window: in the level 5 button.
constexpr int kPixelX = 22, kPixelY = 333;

struct Failure {
  std::string what;
};

struct Free {
  void operator()(void* block) const { std::free(block); }
};
template <class Reply>
using Owned = std::unique_ptr<Reply, Free>;

struct Program {
  std::string name;
  std::string stem;  // of its profile's file name
  std::vector<std::string> command;
  uint32_t rgb;      // the colour of its pixel
  int x = -1, y = -1;  // the pixel on the screen, once found
};

struct Sample {
  double mappedMs, paintedMs, peakMiB, busyMs;
};

class Display {
 public:
  Display() : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_)) throw Failure{"no X server"};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    root_ = screen->root;
    width_ = screen->width_in_pixels;
    height_ = screen->height_in_pixels;
    // Told of every window mapped on the screen.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    protocols_ = Atom("WM_PROTOCOLS");
    deleteWindow_ = Atom("WM_DELETE_WINDOW");
  }
  ~Display() { xcb_disconnect(connection_); }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // The screen as 0xRRGGBB values, row by row, or one pixel of it.
  std::vector<uint32_t> Shot(int x, int y, int width, int height) {
    const Owned<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        connection_, xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, int16_t(x), int16_t(y),
                                   uint16_t(width), uint16_t(height), ~0u),
        nullptr));
    std::vector<uint32_t> pixels;
    if (!reply || xcb_get_image_data_length(reply.get()) < 4 * width * height) return pixels;
    const uint8_t* data = xcb_get_image_data(reply.get());
    for (int i = 0; i < width * height; ++i, data += 4) {
      pixels.push_back(uint32_t(data[2]) << 16 | uint32_t(data[1]) << 8 | data[0]);
    }
    return pixels;
  }
  std::vector<uint32_t> Shot() { return Shot(0, 0, width_, height_); }
  uint32_t PixelAt(int x, int y) {
    const std::vector<uint32_t> pixel = Shot(x, y, 1, 1);
    return pixel.empty() ? 0 : pixel[0];
  }
  int Width() const { return width_; }

  // Notes when each top-level window was mapped.
  void TakeEvents(Clock::time_point now) {
    while (const Owned<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
      if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        mapped_.emplace(map->window, now);
      }
    }
  }
  void ForgetMaps() {
    TakeEvents(Clock::now());
    mapped_.clear();
  }
  // When the top-level window showing the pixel was mapped.
  std::optional<Clock::time_point> MappedAt(xcb_window_t window) const {
    const auto found = mapped_.find(window);
    if (found == mapped_.end()) return std::nullopt;
    return found->second;
  }

  // The top-level window that shows the pixel.
  xcb_window_t WindowAt(int x, int y) {
    const Owned<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, root_, root_, int16_t(x), int16_t(y)), nullptr));
    return reply ? reply->child : xcb_window_t{XCB_WINDOW_NONE};
  }

  // Asks the window to close, as a window manager's close box does.
  void Close(xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols_;
    message.data.data32[0] = deleteWindow_;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
  }

 private:
  xcb_atom_t Atom(const char* name) {
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  xcb_connection_t* connection_;
  xcb_window_t root_;
  int width_, height_;
  xcb_atom_t protocols_, deleteWindow_;
  std::map<xcb_window_t, Clock::time_point> mapped_;
};

// Waits up to `limit` for `done`; false if it never came.
template <class Done>
bool WaitFor(std::chrono::milliseconds limit, std::chrono::microseconds step, Done done) {
  const auto start = Clock::now();
  while (Clock::now() - start < limit) {
    if (done()) return true;
    std::this_thread::sleep_for(step);
  }
  return false;
}

// A started program, killed and waited for if it is still running at the end.
class Child {
 public:
  explicit Child(std::vector<std::string> command) {
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      pid_ = 0;
      throw Failure{"cannot start " + command[0]};
    }
  }
  ~Child() {
    if (pid_ == 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  pid_t pid() const { return pid_; }

  // True when it ended by itself within `limit`, with exit status 0.
  bool Ended(std::chrono::milliseconds limit) {
    int status = 0;
    const bool ended = WaitFor(limit, std::chrono::milliseconds(1), [&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    if (ended) pid_ = 0;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t pid_ = 0;
};

double PeakMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// The processor time the program's threads have had so far (those that have
// ended excepted), from the scheduler's own count, to the nanosecond: on a
// shared machine it drifts less than the time on the clock.
double BusyMs(pid_t pid) {
  double total = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    long long ns = 0;
    if (schedstat >> ns) total += double(ns) / 1e6;
  }
  return total;
}

// Closes the window showing the program's pixel, waits for the program to end
// by itself, and for its window to leave the screen.
void CloseAndWait(Display& display, Child& child, const Program& program, std::chrono::milliseconds limit) {
  display.Close(display.WindowAt(program.x, program.y));
  if (!child.Ended(limit)) throw Failure{program.name + " did not end by itself when its window was closed"};
  const auto gone = [&] { return display.PixelAt(program.x, program.y) != program.rgb; };
  if (!WaitFor(std::chrono::seconds(10), std::chrono::milliseconds(1), gone)) {
    throw Failure{program.name + "'s window stayed on screen after it ended"};
  }
}

// Starts the program once, waits for its window to be drawn and to hold still,
// and finds its pixel: the window's inside starts at its first green pixel.
void FindPixel(Display& display, Program& program) {
  Child child(program.command);
  std::vector<uint32_t> shot, before;
  const auto still = [&] {
    before = std::move(shot);
    shot = display.Shot();
    return std::count(shot.begin(), shot.end(), kGreen) > 1000 && shot == before;
  };
  if (!WaitFor(std::chrono::seconds(120), std::chrono::milliseconds(200), still)) {
    throw Failure{program.name + " never showed its window"};
  }
  const auto first = std::find(shot.begin(), shot.end(), kGreen) - shot.begin();
  program.x = int(first % display.Width()) + kPixelX;
  program.y = int(first / display.Width()) + kPixelY;
  if (display.PixelAt(program.x, program.y) != program.rgb) {
    throw Failure{program.name + "'s window does not show its colour where expected"};
  }
  CloseAndWait(display, child, program, std::chrono::seconds(30));
}

// Starts the program and times its window's mapping and its first frame.
Sample Measure(Display& display, const Program& program, const std::vector<std::string>& command) {
  display.ForgetMaps();
  const auto start = Clock::now();
  Child child(command);
  std::optional<Clock::time_point> painted;
  double busy = 0;
  const auto done = [&] {
    const auto now = Clock::now();
    display.TakeEvents(now);
    if (display.PixelAt(program.x, program.y) == program.rgb) {
      painted = now;
      busy = BusyMs(child.pid());
    }
    return painted.has_value();
  };
  if (!WaitFor(std::chrono::seconds(120), std::chrono::microseconds(500), done)) {
    throw Failure{program.name + " never showed its window"};
  }
  const std::optional<Clock::time_point> mapped = display.MappedAt(display.WindowAt(program.x, program.y));
  if (!mapped) throw Failure{program.name + "'s window was drawn before it was seen to be mapped"};
  // Whatever start-up still does after the first frame counts towards the peak.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const double peak = PeakMiB(child.pid());
  CloseAndWait(display, child, program, std::chrono::seconds(30));
  return {Milliseconds(*mapped - start).count(), Milliseconds(*painted - start).count(), peak, busy};
}

// Instructions from start to the end of the first frame, all threads, by the
// shared object they ran in, from callgrind's profile. Only the objects' names
// and the costs are read: each cost line follows the object it belongs to,
// except the inclusive cost of a call, on the line after its "calls=".
struct Profile {
  long long total = 0;
  std::map<std::string, long long> byObject;
};

Profile ReadProfile(const std::string& path) {
  Profile profile;
  std::map<std::string, std::string> names;  // compressed "(id)" to name
  std::string object;
  bool callCost = false;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    // An object is named in full once, as "(id) name" after "ob=" or after the
    // "cob=" of a call into it, and by "(id)" alone after that.
    const bool callee = line.rfind("cob=", 0) == 0;
    if (callee || line.rfind("ob=", 0) == 0) {
      const std::string value = line.substr(callee ? 4 : 3);
      const auto close = value.find(')');
      std::string name = value;
      if (value[0] == '(' && close != std::string::npos) {
        const std::string id = value.substr(0, close + 1);
        if (close + 1 < value.size()) names[id] = value.substr(close + 2);
        name = names[id];
      }
      if (!callee) object = name;
    } else if (line.rfind("calls=", 0) == 0) {
      callCost = true;
    } else if (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '+' ||
                                 line[0] == '-' || line[0] == '*')) {
      if (!callCost) {
        const auto blank = line.find(' ');
        const long long cost = blank == std::string::npos ? 0 : std::stoll(line.substr(blank + 1));
        profile.byObject[object] += cost;
        profile.total += cost;
      }
      callCost = false;
    }
  }
  return profile;
}

Profile Instructions(Display& display, const Program& program) {
  std::string folder = (std::filesystem::temp_directory_path() / "bench_startup.XXXXXX").string();
  if (!mkdtemp(folder.data())) throw Failure{"cannot make a temporary folder"};
  const std::string out = folder + "/callgrind.out";
  std::vector<std::string> command{"valgrind", "--tool=callgrind", "--log-file=/dev/null",
                                   "--callgrind-out-file=" + out, "--dump-after=QBackingStore::flush*"};
  command.insert(command.end(), program.command.begin(), program.command.end());
  Measure(display, program, command);
  // The first dump holds what ran up to the end of the first flush.
  Profile profile = ReadProfile(out + ".1");
  if (const char* keep = std::getenv("TARVINA_CALLGRIND_DIR")) {
    std::filesystem::copy_file(out + ".1", std::filesystem::path(keep) / (program.stem + ".callgrind"),
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::filesystem::remove_all(folder);
  if (profile.total == 0) throw Failure{"no profile of " + program.name + "'s first frame"};
  return profile;
}

// A shared object's name without its folder and version: libQt6Gui.so.
std::string ShortName(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  const auto so = name.find(".so");
  return so == std::string::npos ? name : name.substr(0, so + 3);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// "median unit (lowest – highest)"
std::string Spread(const std::vector<double>& values, const char* unit, int decimals) {
  char text[128];
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  std::snprintf(text, sizeof text, "%.*f%s (%.*f – %.*f)", decimals, Median(values), unit, decimals, *low, decimals, *high);
  return text;
}

std::vector<double> Ratios(const std::vector<Sample>& game, const std::vector<Sample>& floor, double Sample::*field) {
  std::vector<double> ratios;
  for (size_t i = 0; i < game.size(); ++i) ratios.push_back(game[i].*field / floor[i].*field);
  return ratios;
}

std::vector<double> Field(const std::vector<Sample>& samples, double Sample::*field) {
  std::vector<double> values;
  for (const Sample& sample : samples) values.push_back(sample.*field);
  return values;
}

void PrintInstructions(const Profile& game, const Profile& floor) {
  std::printf("\n| instructions to the first frame (callgrind, all threads) | floor | game | game − floor |\n");
  std::printf("|---|---|---|---|\n");
  std::map<std::string, std::pair<long long, long long>> rows;  // short name: floor, game
  for (const auto& [object, cost] : floor.byObject) rows[ShortName(object)].first += cost;
  for (const auto& [object, cost] : game.byObject) rows[ShortName(object)].second += cost;
  std::vector<std::pair<std::string, std::pair<long long, long long>>> sorted(rows.begin(), rows.end());
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return a.second.second - a.second.first > b.second.second - b.second.first;
  });
  long long otherFloor = 0, otherGame = 0;
  for (const auto& [name, costs] : sorted) {
    const auto [f, g] = costs;
    if (std::llabs(g - f) < 200000) {
      otherFloor += f;
      otherGame += g;
      continue;
    }
    std::printf("| %s | %.1f M | %.1f M | %+.1f M |\n", name.c_str(), f / 1e6, g / 1e6, (g - f) / 1e6);
  }
  std::printf("| everything else | %.1f M | %.1f M | %+.1f M |\n", otherFloor / 1e6, otherGame / 1e6,
              (otherGame - otherFloor) / 1e6);
  std::printf("| **total** | %.1f M | %.1f M | %+.1f M (%.2f ×) |\n", floor.total / 1e6, game.total / 1e6,
              (game.total - floor.total) / 1e6, double(game.total) / double(floor.total));
}

}  // namespace

int main(int argc, char* argv[]) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool wine = !args.empty() && args.front() == "--wine";
  if (wine) args.erase(args.begin());
  const bool twoBuilds = args.size() == 4 && args[3] == "--two-builds";
  if (twoBuilds) args.pop_back();
  const bool instructions = args.size() == 4 && args[3] == "--instructions";
  const char* loader = std::getenv("TARVINA_WINE");
  if ((args.size() != 3 && !instructions) || (wine && (instructions || !loader))) {
    std::fprintf(stderr, "usage: %s ROUNDS GAME FLOOR [--instructions | --two-builds]\n"
                         "       TARVINA_WINE=LOADER %s --wine ROUNDS GAME.exe FLOOR.exe [--two-builds]\n", argv[0],
                 argv[0]);
    return 2;
  }
  const int rounds = std::atoi(args[0].c_str());
  const auto command = [&](const std::string& path) {
    return wine ? std::vector<std::string>{loader, path} : std::vector<std::string>{path};
  };
  Program game{"the game", "game", command(args[1]), kYellow};
  Program floor{"the floor", "floor", command(args[2]), twoBuilds ? kYellow : kGreen};

  std::vector<Sample> gameSamples, floorSamples;
  Profile gameProfile, floorProfile;
  try {
    Display display;
    // Also warms the disk cache, the font caches and, under wine, its server.
    FindPixel(display, game);
    FindPixel(display, floor);
    for (int round = 0; round < rounds; ++round) {
      const bool gameFirst = round % 2 == 0;
      const Sample first = Measure(display, gameFirst ? game : floor, (gameFirst ? game : floor).command);
      const Sample second = Measure(display, gameFirst ? floor : game, (gameFirst ? floor : game).command);
      gameSamples.push_back(gameFirst ? first : second);
      floorSamples.push_back(gameFirst ? second : first);
    }
    if (instructions) {
      gameProfile = Instructions(display, game);
      floorProfile = Instructions(display, floor);
    }
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s\n", failure.what.c_str());
    return 1;
  }

  std::printf("| start-up%s, %d rounds in turn: median (range) | window mapped | its first frame drawn | "
              "processor time to that frame | peak memory |\n",
              wine ? " under wine" : "", rounds);
  std::printf("|---|---|---|---|---|\n");
  for (const auto& [name, samples] : {std::pair{twoBuilds ? "the game's second build" : "floor: one label", &floorSamples},
                                      std::pair{"game", &gameSamples}}) {
    std::printf("| %s | %s | %s | %s | %.1f MiB |\n", name, Spread(Field(*samples, &Sample::mappedMs), " ms", 1).c_str(),
                Spread(Field(*samples, &Sample::paintedMs), " ms", 1).c_str(),
                Spread(Field(*samples, &Sample::busyMs), " ms", 1).c_str(), Median(Field(*samples, &Sample::peakMiB)));
  }
  std::printf(twoBuilds ? "| game ÷ its second build, round by round | %s | %s | %s | %+.1f MiB |\n"
                        : "| game ÷ floor, round by round | %s | %s | %s | %+.1f MiB |\n",
              Spread(Ratios(gameSamples, floorSamples, &Sample::mappedMs), " ×", 2).c_str(),
              Spread(Ratios(gameSamples, floorSamples, &Sample::paintedMs), " ×", 2).c_str(),
              Spread(Ratios(gameSamples, floorSamples, &Sample::busyMs), " ×", 2).c_str(),
              Median(Field(gameSamples, &Sample::peakMiB)) - Median(Field(floorSamples, &Sample::peakMiB)));
  if (instructions) PrintInstructions(gameProfile, floorProfile);
  return 0;
}
