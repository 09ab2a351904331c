// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up benchmark: how long a program takes from being started to showing its
// first fully painted window, and how much memory it has used by then. Runs the
// game and the bare window in turn, so that both see the same machine load.
//
//   bench_startup ROUNDS GAME MINIMAL [--instructions]
//
// With --instructions it also runs each once under callgrind, up to its first
// paint, and counts the instructions: slower, but the same figure run after run.
// Needs an X server (DISPLAY) with a 1024 × 768 screen and nothing else on it.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
  const char* name;
  const char* path;
  int x, y;       // a screen pixel the window paints
  uint32_t rgb;   // in this colour
};

struct Sample {
  double milliseconds;
  double peakMiB;
};

uint32_t PixelAt(xcb_connection_t* connection, xcb_window_t root, int x, int y) {
  const auto cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, x, y, 1, 1, ~0u);
  xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, nullptr);
  uint32_t pixel = 0;
  if (reply && xcb_get_image_data_length(reply) >= 4) {
    const uint8_t* data = xcb_get_image_data(reply);
    pixel = uint32_t(data[2]) << 16 | uint32_t(data[1]) << 8 | data[0];
  }
  std::free(reply);
  return pixel;
}

double PeakMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

struct Failure {
  std::string what;
};

// A started program, ended and waited for however its measurement ends.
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
    kill(pid_, SIGTERM);
    // A program that does not end within five seconds of being asked is killed.
    for (int i = 0; i < 5000 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (waitpid(pid_, nullptr, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = 0;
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

// Starts `command` and waits for `program`'s window to paint its pixel.
Sample Measure(xcb_connection_t* connection, xcb_window_t root, const Program& program,
               std::vector<std::string> command = {}) {
  if (command.empty()) command.push_back(program.path);
  const auto start = Clock::now();
  double milliseconds = -1;
  double peak = 0;
  {
    const Child child(std::move(command));
    const auto painted = [&] { return PixelAt(connection, root, program.x, program.y) == program.rgb; };
    if (!WaitFor(std::chrono::seconds(60), std::chrono::microseconds(500), painted)) {
      throw Failure{std::string(program.name) + " never showed its window"};
    }
    milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Whatever start-up still does after the first paint counts towards the peak.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    peak = PeakMiB(child.pid());
  }
  // Let the server take the window down before the next program starts.
  const auto gone = [&] { return PixelAt(connection, root, program.x, program.y) != program.rgb; };
  if (!WaitFor(std::chrono::seconds(10), std::chrono::milliseconds(1), gone)) {
    throw Failure{std::string(program.name) + "'s window stayed on screen after it ended"};
  }
  return {milliseconds, peak};
}

// Instructions from start to first paint, all threads, as callgrind counts them.
long long Instructions(xcb_connection_t* connection, xcb_window_t root, const Program& program) {
  const std::string out = "/tmp/bench_startup." + std::to_string(getpid()) + ".callgrind";
  Measure(connection, root, program, {"valgrind", "--tool=callgrind", "--log-file=/dev/null", "--callgrind-out-file=" + out, program.path});
  long long total = 0;
  std::ifstream file(out);
  for (std::string line; std::getline(file, line);) {
    if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0) total = std::stoll(line.substr(line.find(':') + 1));
  }
  std::remove(out.c_str());
  return total;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool instructions = argc == 5 && std::string(argv[4]) == "--instructions";
  if (argc != 4 && !instructions) {
    std::fprintf(stderr, "usage: %s ROUNDS GAME MINIMAL [--instructions]\n", argv[0]);
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  // Both windows are centred on a 1024 × 768 screen, at 215, 154. The game's
  // pixel is inside the level 5 button, the bare window's anywhere in it.
  const Program game{"game", argv[2], 215 + 22, 154 + 333, 0xFFFF80};
  const Program minimal{"minimal", argv[3], 215 + 22, 154 + 333, 0x80FF80};

  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "no X server\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

  std::vector<double> gameMs, minimalMs, ratios, gameMiB, minimalMiB;
  long long gameInstructions = 0, minimalInstructions = 0;
  try {
    Measure(connection, root, game);  // warms the disk cache and the font caches
    Measure(connection, root, minimal);
    for (int round = 0; round < rounds; ++round) {
      const bool gameFirst = round % 2 == 0;
      const Sample first = Measure(connection, root, gameFirst ? game : minimal);
      const Sample second = Measure(connection, root, gameFirst ? minimal : game);
      const Sample& g = gameFirst ? first : second;
      const Sample& m = gameFirst ? second : first;
      gameMs.push_back(g.milliseconds);
      minimalMs.push_back(m.milliseconds);
      ratios.push_back(g.milliseconds / m.milliseconds);
      gameMiB.push_back(g.peakMiB);
      minimalMiB.push_back(m.peakMiB);
    }
    if (instructions) {
      gameInstructions = Instructions(connection, root, game);
      minimalInstructions = Instructions(connection, root, minimal);
    }
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s\n", failure.what.c_str());
    xcb_disconnect(connection);
    return 1;
  }
  xcb_disconnect(connection);

  std::printf("| start-up, %d rounds | median | peak memory (median) |\n|---|---|---|\n", rounds);
  std::printf("| bare Qt window | %.1f ms | %.1f MiB |\n", Median(minimalMs), Median(minimalMiB));
  std::printf("| game | %.1f ms | %.1f MiB |\n", Median(gameMs), Median(gameMiB));
  std::printf("| game ÷ bare window (median of paired ratios) | %.2f × | %+.1f MiB |\n", Median(ratios),
              Median(gameMiB) - Median(minimalMiB));
  if (instructions) {
    std::printf("\n| instructions to first paint (callgrind) | |\n|---|---|\n");
    std::printf("| bare Qt window | %.1f M |\n| game | %.1f M |\n", minimalInstructions / 1e6, gameInstructions / 1e6);
  }
  return 0;
}
