/*
 * Turns the argument list into a HostOptions in a single pass, then rejects combinations that
 * contradict each other. Each option's text is checked against its range before it is stored, and
 * the first problem ends parsing with a message in error and no options returned. The combination
 * checks wait until the loop is over, so the order in which options are typed does not matter to
 * them. Every option accepted here needs its line in the usage text, which also repeats the limits
 * tested below.
 */
#include "app/HostOptions.h"

#include "app/Bot.h"
#include "app/Parse.h"

#include <charconv>

namespace app {
namespace {

// Succeeds only if the whole string is one decimal integer: "12" passes, while "", "12a", " 12"
// and "+12" fail, since from_chars skips no spaces and takes no plus sign.
bool toInt(const std::string& s, long long& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

const char* usage() {
  return "usage: shardshot [options]\n"
         "  --headless             run without a window, on a fixed real step\n"
         "  --step SECONDS         headless real step per frame (default 1/60)\n"
         "  --run-for SECONDS      stop after this much real time\n"
         "  --script FILE          run a scenario (headless or windowed)\n"
         "  --screenshot FILE      windowed: write a PNG of the window when --run-for ends\n"
         "  --frame-times FILE     windowed: write each frame's time in milliseconds, one line per frame\n"
         "  --render-scale S       windowed: resolution of the 3D view, 0.4..1, or \"auto\" to keep 60 fps\n"
    "                         (default: the player's Render setting, Auto unless they chose Sharp)\n"
         "  --data-dir DIR         persistent data directory (settings, caches)\n"
         "  --assets-dir DIR       read-only assets directory\n"
         "  --profile FILE         device profile (JSON)\n"
         "  --log-file FILE        also write the diagnostic log to FILE\n"
         "  --bot LEVELS           headless: a bot plays these levels (1-50, 31,39) by input alone\n"
         "  --soak SECONDS         headless: loop through the whole game with random input for this long\n"
         "  --seed N               seed of the random source\n"
         "  --scene NAME           start in this scene instead of build index 0\n"
         "  --level N              start in level N (1..50), entered as its level press does\n"
         "  --demo                 the engine demo scene instead of the game\n"
         "  --size WxH             window size (default 1280x720)\n"
         "  --fullscreen           start fullscreen (F11 toggles)\n"
         "  --verbose              every log line on the console (default: warnings and errors)\n"
         "  --version              print the version and the commit it was built from\n"
         "  --help                 print this list\n";
}

std::optional<HostOptions> parseOptions(const std::vector<std::string>& args, std::string& error, bool& help) {
  HostOptions o;
  help = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and advances i past it, so the loop does not read it as
    // an option. The argument is taken as it stands: after --script, even "--demo" becomes the
    // file name. The reference a stays on the option itself, so the message names the right one.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    // Help and version return at once: later arguments are not read and the combination checks are
    // skipped. The result is not nullopt, so the caller has to look at help and version before
    // using the rest.
    if (a == "--help" || a == "-h") {
      help = true;
      return o;
    } else if (a == "--version") {
      o.version = true;
      return o;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--assets-dir") {
      if (!value(o.assetsDir)) return std::nullopt;
    } else if (a == "--profile") {
      if (!value(o.profile)) return std::nullopt;
    } else if (a == "--log-file") {
      if (!value(o.logFile)) return std::nullopt;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--frame-times") {
      if (!value(o.frameTimes)) return std::nullopt;
    } else if (a == "--render-scale") {
      if (!value(v)) return std::nullopt;
      // Stored as -1, which keeps "auto" distinct from 0, the default that leaves the choice to
      // the player's setting.
      if (v == "auto") {
        o.renderScale = -1;
      } else if (!parseNumber(v, o.renderScale) || o.renderScale < 0.4 || o.renderScale > 1) {
        error = "--render-scale needs \"auto\" or a number 0.4..1, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--scene") {
      if (!value(o.startScene)) return std::nullopt;
    } else if (a == "--level") {
      long long n = 0;
      if (!value(v)) return std::nullopt;
      if (!toInt(v, n) || n < 1 || n > 50) {
        error = "--level needs a level number 1..50, not \"" + v + "\"";
        return std::nullopt;
      }
      o.level = static_cast<int>(n);
    } else if (a == "--bot") {
      // parseLevelList may have put its own reason in error; the general message only fills in
      // when there is none.
      if (!value(v) || !parseLevelList(v, o.botLevels, error)) {
        if (error.empty()) error = "--bot needs levels";
        return std::nullopt;
      }
    } else if (a == "--soak") {
      double d = 0;
      if (!value(v)) return std::nullopt;
      if (!parseNumber(v, d) || !(d > 0) || d > 1e6) {
        error = "--soak needs a positive number of seconds, not \"" + v + "\"";
        return std::nullopt;
      }
      o.soak = d;
    } else if (a == "--seed") {
      long long n = 0;
      if (!value(v)) return std::nullopt;
      // Parsed as a long long so that the full unsigned 32-bit range fits and a negative number
      // can be refused before the cast.
      if (!toInt(v, n) || n < 0 || n > 0xffffffffLL) {
        error = "--seed needs a whole number 0..4294967295, not \"" + v + "\"";
        return std::nullopt;
      }
      o.seed = static_cast<std::uint32_t>(n);
    } else if (a == "--run-for" || a == "--step") {
      double d = 0;
      if (!value(v)) return std::nullopt;
      // The two options share this branch but differ at zero: --run-for 0 is accepted and makes a
      // headless run stop before its first frame, while a zero --step is refused because time
      // would never advance.
      if (!parseNumber(v, d) || !(d >= 0) || (a == "--step" && d <= 0) || d > 1e7) {
        error = a + " needs a positive number of seconds, not \"" + v + "\"";
        return std::nullopt;
      }
      (a == "--run-for" ? o.runFor : o.step) = d;
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      const auto x = v.find('x');
      long long w = 0, h = 0;
      // Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2",
      // which toInt refuses. The test for a missing 'x' must stay first, because the substr calls
      // rely on a real position.
      if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) || w < 64 || h < 64 ||
          w > 16384 || h > 16384) {
        error = "--size needs WIDTHxHEIGHT, as 1280x720, not \"" + v + "\"";
        return std::nullopt;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  // Bot and soak runs are headless and drive the game themselves, so a script, a chosen level or
  // the demo would compete with them.
  if ((!o.botLevels.empty() || o.soak > 0) && (!o.headless || o.level > 0 || !o.script.empty() || o.demo)) {
    error = "--bot and --soak run headless (--headless), on their own: without --level, --script or --demo";
    return std::nullopt;
  }
  if (!o.botLevels.empty() && o.soak > 0) {
    error = "--bot and --soak are two different runs";
    return std::nullopt;
  }
  if (o.level > 0 && (!o.startScene.empty() || o.demo)) {
    error = "--level starts the game in a level: it goes with neither --scene nor --demo";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
