#include "bench/pty/measure.hpp"

#include <algorithm>
#include <cstdio>

#include "bench/pty/proc_stats.hpp"
#include "bench/pty/stats.hpp"

namespace ptybench {

namespace {

using std::chrono::milliseconds;

double millis(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Keys sent and not yet followed by any output. The first read after a key,
// whatever frame it belongs to, is that key's "first output byte".
class KeyClock {
 public:
  void sent(Clock::time_point at) { pending_.push_back(at); }
  // Call after every read.
  void arrived(Clock::time_point at) {
    for (const auto sent : pending_) latencies_.push_back(millis(at - sent));
    pending_.clear();
  }
  const std::vector<double>& latencies() const { return latencies_; }
  std::size_t unanswered() const { return pending_.size(); }

 private:
  std::vector<Clock::time_point> pending_;
  std::vector<double> latencies_;
};

void dump(const Settings& settings, const Program& program, const char* when, const Screen& s) {
  if (!settings.dump) return;
  std::printf("---- %s, %s ----\n%s", program.name.c_str(), when, s.text().c_str());
}

// Control bytes spelled out, so that a frame's escape sequences can be read.
std::string visible(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u == 0x1b) {
      text += "\\e";
    } else if (u < 0x20 || u == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
      text += escaped;
    } else {
      text += c;
    }
  }
  return text;
}

// Moves `count` times, one key every `gap`, reading all the while. Returns the
// bytes that came in each gap.
std::vector<double> moveSpaced(PtyProcess& p, KeyClock& keys, int count, milliseconds gap) {
  std::vector<double> bytes;
  const auto onRead = [&] {
    keys.arrived(p.lastArrival());
    return false;
  };
  for (int i = 0; i < count; ++i) {
    const auto before = p.bytesRead();
    const auto at = p.pressDown();
    keys.sent(at);
    p.readUntil(at + gap, onRead);
    bytes.push_back(static_cast<double>(p.bytesRead() - before));
  }
  return bytes;
}

// Waits (up to 2 s) for the output the last keys have not had yet: a slow
// answer still counts, however late it comes. False if none came.
bool answerLate(PtyProcess& p, KeyClock& keys) {
  if (keys.unanswered() == 0) return true;
  p.readUntil(Clock::now() + std::chrono::seconds(2), [&] {
    keys.arrived(p.lastArrival());
    return true;
  });
  return keys.unanswered() == 0;
}

// The name the highlight should be on after `moves` moves is on the screen.
void expectOnScreen(const PtyProcess& p, const std::vector<std::string>& names, int moves,
                    const char* when, RunFigures& figures) {
  const auto index = std::min(static_cast<std::size_t>(moves), names.size() - 1);
  if (p.screen().findRow(names[index]) < 0) {
    figures.problems.push_back(std::string("after ") + when + " the screen does not show " +
                               names[index]);
  }
}

}  // namespace

RunFigures measureOnce(const Program& program, const Launch& launch,
                       const std::vector<std::string>& names, const Settings& settings) {
  RunFigures figures;
  PtyProcess p(launch, settings.cols, settings.rows);

  const auto fullFrame = [&] { return program.fullFrame(p.screen(), names); };
  const auto frameAt = p.readUntil(p.startedAt() + std::chrono::seconds(10), fullFrame);
  if (!frameAt) {
    figures.problems.push_back("no full frame within 10 s");
    dump(settings, program, "no full frame", p.screen());
    return figures;
  }
  figures.firstFrameMs = millis(*frameAt - p.startedAt());
  figures.firstFrameCpuMs = cpuMillis(p.pid());
  p.settle(milliseconds(150), milliseconds(2000));
  dump(settings, program, "first full frame", p.screen());
  if (settings.startOnly) return figures;
  if (!program.keysBeforeMoves.empty()) {
    p.type(program.keysBeforeMoves);
    const auto ready = [&] { return program.ready(p.screen(), names); };
    if (!p.readUntil(Clock::now() + std::chrono::seconds(10), ready)) {
      figures.problems.push_back("not ready within 10 s: " + program.readyRule);
      dump(settings, program, "not ready", p.screen());
      return figures;
    }
    p.settle(milliseconds(150), milliseconds(2000));
  }

  KeyClock unmeasured;
  moveSpaced(p, unmeasured, settings.leadMoves, settings.keyGap);
  int moves = settings.leadMoves;

  KeyClock spaced;
  auto bytes = moveSpaced(p, spaced, settings.measuredMoves - 1, settings.keyGap);
  p.startCapture(64 * 1024);
  const auto last = moveSpaced(p, spaced, 1, settings.keyGap);
  bytes.insert(bytes.end(), last.begin(), last.end());
  if (settings.dump) {
    std::printf("---- %s, bytes of the last measured move ----\n%s\n", program.name.c_str(),
                visible(p.captured()).c_str());
  }
  p.startCapture(0);
  moves += settings.measuredMoves;
  if (!answerLate(p, spaced)) figures.problems.push_back("no output after the last spaced move");
  p.settle(milliseconds(100), milliseconds(2000));
  figures.spacedKeyMs = median(spaced.latencies());
  figures.bytesPerMove = median(bytes);
  expectOnScreen(p, names, moves, "the spaced moves", figures);
  dump(settings, program, "after the spaced moves", p.screen());
  if (const auto dirty = smapsRollupKib(p.pid(), "Private_Dirty")) {
    figures.privateDirtyKib = static_cast<double>(*dirty);
  }

  // The browser writes at most 60 frames in any one second: started right
  // after the spaced moves, the burst's last frames would wait for those
  // moves' frames to age out of that second, and the burst would measure the
  // pacing instead of the answer to a key. So it starts on a quiet second.
  p.settle(milliseconds(1100), milliseconds(3000));
  KeyClock burst;
  const auto burstStart = Clock::now();
  const auto onRead = [&] {
    burst.arrived(p.lastArrival());
    return false;
  };
  for (int i = 0; i < settings.measuredMoves; ++i) {
    p.readUntil(burstStart + i * settings.burstGap, onRead);
    burst.sent(p.pressDown());
  }
  moves += settings.measuredMoves;
  if (!answerLate(p, burst)) figures.problems.push_back("no output after the burst");
  figures.burstKeyMs = median(burst.latencies());
  p.settle(milliseconds(100), milliseconds(2000));

  const auto cpuBefore = cpuMillis(p.pid());
  KeyClock cpuKeys;
  moveSpaced(p, cpuKeys, settings.cpuMoves, settings.cpuGap);
  moves += settings.cpuMoves;
  p.settle(milliseconds(100), milliseconds(2000));
  const auto cpuAfter = cpuMillis(p.pid());
  if (cpuBefore && cpuAfter && settings.cpuMoves > 0) {
    figures.cpuMsPerMove = (*cpuAfter - *cpuBefore) / settings.cpuMoves;
  }
  expectOnScreen(p, names, moves, "the CPU moves", figures);
  dump(settings, program, "after the CPU moves", p.screen());

  if (const auto peak = statusKib(p.pid(), "VmHWM"))
    figures.peakRssKib = static_cast<double>(*peak);
  if (p.exited()) figures.problems.push_back("the program ended by itself");
  return figures;
}

}  // namespace ptybench
