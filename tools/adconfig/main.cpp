// adconfig: prepares the advertising configuration documents for publishers.
//
//   adconfig encrypt [--pass-file FILE] [IN [OUT]]   plain XML -> enciphered document
//   adconfig decrypt [--pass-file FILE] [IN [OUT]]   enciphered document -> plain XML
//   adconfig serve DIR [--port N]                    serves DIR on 127.0.0.1 for development
//
// IN and OUT default to standard input and output. Without --pass-file the build's pass
// phrase is used; the pass phrase is never printed.

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "game/ads/AdBuildSettings.h"
#include "game/ads/StringCipher.h"

#ifdef SHARDSHOT_ADCONFIG_SERVE
#include <httplib.h>
#endif

namespace {

constexpr const char* kUsage =
    "usage: adconfig encrypt [--pass-file FILE] [IN [OUT]]\n"
    "       adconfig decrypt [--pass-file FILE] [IN [OUT]]\n"
    "       adconfig serve DIR [--port N]\n";

// The result is always 1, so a caller can report and leave in one statement. Messages go to
// standard error because standard output may be carrying the document itself.
int fail(const std::string& message) {
  std::cerr << "adconfig: " << message << '\n';
  return 1;
}

bool readAll(const std::string& path, std::string& out) {
  if (path.empty() || path == "-") {
    // The stream buffer iterators copy every byte, white space included. Reaching the end of input
    // does not set the bad bit, so empty input still counts as read.
    out.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
  }
  return engine::Paths::readFile(path, out);
}

bool writeAll(const std::string& path, const std::string& content) {
  if (path.empty() || path == "-") {
    std::cout << content;
    // Flushing before the test brings a failed write, such as one to a full disk, into the stream
    // state while it can still be reported.
    std::cout.flush();
    return static_cast<bool>(std::cout);
  }
  return engine::Paths::writeFileAtomic(path, content);
}

// The pass phrase file holds the phrase; one trailing line break is not part of it.
std::optional<std::string> readPassFile(const std::string& path) {
  std::string pass;
  // An unreadable file gives nullopt, while an empty one gives an empty string, so cipherCommand
  // can report the two differently.
  if (!engine::Paths::readFile(path, pass)) return std::nullopt;
  // The line feed has to go before the carriage return: "abc\r\n" becomes "abc", while "abc\n\n"
  // keeps one line feed as part of the phrase.
  if (!pass.empty() && pass.back() == '\n') pass.pop_back();
  if (!pass.empty() && pass.back() == '\r') pass.pop_back();
  return pass;
}

int cipherCommand(const std::string& command, const std::vector<std::string>& args) {
  std::optional<std::string> passFile;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--pass-file") {
      if (i + 1 >= args.size()) return fail("--pass-file needs a file");
      // The increment steps over the file name so that the loop does not take it for IN or OUT. If
      // the option is repeated, the last file counts.
      passFile = args[++i];
    } else if (args[i].rfind("--", 0) == 0) {
      return fail("unknown option " + args[i] + "\n" + kUsage);
    } else {
      // A lone "-" also lands here, since only a double dash marks an option; readAll and writeAll
      // take it as a standard stream.
      files.push_back(args[i]);
    }
  }
  if (files.size() > 2) return fail(std::string("too many files\n") + kUsage);
  const std::string in = files.size() > 0 ? files[0] : "";
  const std::string out = files.size() > 1 ? files[1] : "";

  std::string pass(AdBuildSettings::passPhrase());
  if (passFile) {
    auto p = readPassFile(*passFile);
    if (!p) return fail("cannot read the pass phrase file " + *passFile);
    pass = std::move(*p);
  }
  // Tested after the override, so it covers both the built-in phrase and one read from a file.
  if (pass.empty()) return fail("the pass phrase is empty");

  std::string input;
  if (!readAll(in, input)) return fail("cannot read " + (in.empty() ? std::string("standard input") : in));

  std::string output;
  if (command == "encrypt") {
    output = EncryptStringSample::StringCipher::Encrypt(input, pass);
    // An empty result is taken as failure, and returning here leaves an existing output file
    // untouched.
    if (output.empty()) return fail("the random source failed; nothing written");
    // Only text sent to standard output gets a closing line break; a named file holds exactly what
    // Encrypt returned.
    if (out.empty() || out == "-") output += '\n';
  } else {
    output = EncryptStringSample::StringCipher::Decrypt(input, pass);
    if (output.empty()) {
      return fail((in.empty() ? std::string("standard input") : in) +
                  " cannot be deciphered (not a document, damaged, or another pass phrase)");
    }
  }
  if (!writeAll(out, output)) return fail("cannot write " + out);
  return 0;
}

#ifdef SHARDSHOT_ADCONFIG_SERVE
// A signal handler receives nothing but the signal number, so the running server has to be reached
// through a global.
httplib::Server* g_server = nullptr;
void stopServer(int) {
  if (g_server) g_server->stop();
}
#endif

int serveCommand(const std::vector<std::string>& args) {
#ifdef SHARDSHOT_ADCONFIG_SERVE
  std::string dir;
  int port = 8765;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A "--port" at the very end has no value, fails this test and is then refused below as an
    // unexpected argument.
    if (args[i] == "--port" && i + 1 < args.size()) {
      try {
        port = std::stoi(args[++i]);
      } catch (const std::exception&) {
        return fail("--port needs a number");
      }
    } else if (dir.empty() && args[i].rfind("--", 0) != 0) {
      dir = args[i];
    } else {
      return fail(std::string("unexpected argument ") + args[i] + "\n" + kUsage);
    }
  }
  if (dir.empty()) return fail(std::string("serve needs a directory\n") + kUsage);
  httplib::Server server;
  // Loopback only: the documents are for this machine's development runs.
  if (!server.set_mount_point("/", dir)) return fail("cannot serve " + dir + ": not a directory");
  server.set_keep_alive_max_count(1);
  server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    std::cerr << "adconfig: " << req.method << ' ' << req.path << ' ' << res.status << '\n';
  });
  // Set before the handlers are installed, so a signal that arrives early already finds the
  // server.
  g_server = &server;
  std::signal(SIGINT, stopServer);
  std::signal(SIGTERM, stopServer);
  // Binding apart from listening lets a port already in use be reported before the line that
  // announces the address.
  if (!server.bind_to_port("127.0.0.1", port)) return fail("cannot listen on 127.0.0.1:" + std::to_string(port));
  std::cerr << "adconfig: serving " << dir << " on http://127.0.0.1:" << port << "/ (Ctrl-C stops)\n";
  // Blocks until stopServer calls stop, after which the command ends normally with 0.
  server.listen_after_bind();
  g_server = nullptr;
  return 0;
#else
  (void)args;
  return fail("this build has no serve command (cpp-httplib was not found)");
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << kUsage;
    // Wrong usage at this level exits with 2; failures inside a command exit with 1 through fail.
    return 2;
  }
  const std::string command = args.front();
  args.erase(args.begin());
  if (command == "encrypt" || command == "decrypt") return cipherCommand(command, args);
  if (command == "serve") return serveCommand(args);
  if (command == "-h" || command == "--help") {
    std::cout << kUsage;
    return 0;
  }
  std::cerr << "adconfig: unknown command " << command << '\n' << kUsage;
  return 2;
}
