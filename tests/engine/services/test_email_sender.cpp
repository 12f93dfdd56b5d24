/*
 * Sends mail through MnEmailSender to a local Python server process and reads back what that
 * server accepted. Suite set-up makes a certificate, starts the server on a free port and waits
 * for READY in its log; SetUp then points the sender's settings at it before each test. Accepted
 * mail ends up in received.txt, which SetUp removes, so empty text means that nothing arrived.
 * Without the Python module the tests are skipped. The files live in a temporary folder named
 * after the process id, which keeps parallel runs apart.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Harness.h"
#include "engine/services/MnEmailSender.h"

// POSIX leaves this declaration to the program; Spawn passes it on so that children inherit the
// environment.
extern char** environ;
namespace fs = std::filesystem;
using MorvinEngine::MnEmailSender;

namespace {

// Runs a program with its arguments (no shell); stdout and stderr go to pOutput when given.
pid_t Spawn(const std::vector<std::string>& pArgs, const std::string& pOutput = "/dev/null") {
  // Holds pointers into the strings of pArgs, which outlive the call. posix_spawn wants non-const
  // char pointers, hence the cast, and a null pointer as the end mark.
  std::vector<char*> argv;
  for (auto& a : pArgs) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The order matters: descriptor 1 is opened on the file first, then 2 is made a copy of it. Both
  // share one file offset, so their output does not overwrite each other.
  posix_spawn_file_actions_addopen(&actions, 1, pOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  // posix_spawn returns an error number and does not search PATH, so the first argument must be a
  // full path. On failure pid may hold anything and is set back to -1.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Blocks until the program ends. A failed start and a death by signal both give -1, so 0 alone
// means success.
int RunProgram(const std::vector<std::string>& pArgs) {
  pid_t pid = Spawn(pArgs);
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The zeroed address asks for port 0, which lets the system pick a free one; getsockname reads it
// back in network byte order. The socket is closed so that the server can bind the port itself.
int FreePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  close(s);
  return ntohs(addr.sin_port);
}

// A file that cannot be opened gives an empty string. The wait for the server's log and the checks
// that nothing arrived both build on this.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const char* kUser = "sender@example.test";
const char* kPassword = "s3cret-Pa55";

}  // namespace

// A real SMTP server on 127.0.0.1 that wants STARTTLS and a login, with a certificate made here.
class EmailSenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Probes for the module by importing it. On failure only skipReason is set, and SetUp turns
    // that into a skip.
    if (RunProgram({"/usr/bin/python3", "-c", "import aiosmtpd"}) != 0) {
      skipReason = "/usr/bin/python3 has no aiosmtpd (apt-get install python3-aiosmtpd)";
      return;
    }
    dir = fs::temp_directory_path() / ("vk_smtp_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The certificate is self-signed, so the same file can serve as the sender's CaFile. It names
    // the IP address because the tests connect by address, and -nodes leaves the key without a
    // passphrase.
    int rc = RunProgram({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                         (dir / "key.pem").string(), "-out", (dir / "cert.pem").string(), "-days", "2", "-subj",
                         "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
    ASSERT_EQ(rc, 0) << "openssl could not make the certificate";
    port = FreePort();
    server = Spawn({"/usr/bin/python3", std::string(VK_TEST_DIR) + "/../tools/smtp_test_server.py", "--port",
                    std::to_string(port), "--cert", (dir / "cert.pem").string(), "--key", (dir / "key.pem").string(),
                    "--user", kUser, "--password", kPassword, "--out", (dir / "received.txt").string()},
                   (dir / "server.log").string());
    ASSERT_GT(server, 0);
    // Polls for at most 200 * 50 ms = 10 s and stops as soon as READY appears. The assertion after
    // it tells success from a timeout and prints the log.
    for (int i = 0; i < 200 && ReadText(dir / "server.log").find("READY") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(ReadText(dir / "server.log").find("READY"), std::string::npos) << ReadText(dir / "server.log");
  }
  // Also has to cope with a set-up that returned early, when server is still -1 and dir may be
  // empty.
  static void TearDownTestSuite() {
    if (server > 0) {
      kill(server, SIGTERM);
      // Reaps the child, so the server is gone before its folder is removed.
      waitpid(server, nullptr, 0);
      server = -1;
    }
    // With an error code, a failed removal does not throw.
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  void SetUp() override {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    MnEmailSender::Settings s;
    s.Host = "127.0.0.1";
    s.Port = port;
    s.CaFile = (dir / "cert.pem").string();
    s.ConnectTimeoutSeconds = 5;
    s.TimeoutSeconds = 15;
    MnEmailSender::SetSettings(s);
    fs::remove(dir / "received.txt");
  }
  void TearDown() override {
    // TearDown runs after a skip too, so nothing here may need the server.
    MnEmailSender::SetSettings({});
    // Whatever happened, the password never reached the log.
    EXPECT_FALSE(log.Contains(kPassword));
  }
  static std::string Received() { return ReadText(dir / "received.txt"); }

  // One capture per test, while the static members below are shared because the certificate and
  // server are made once per suite.
  LogCapture log;
  static inline std::string skipReason;
  static inline fs::path dir;
  static inline int port = 0;
  static inline pid_t server = -1;
};

TEST_F(EmailSenderTest, SendsMessageWithAttachmentOverTls) {
  std::ofstream(dir / "replay.gif", std::ios::binary) << "GIF89a-attached-bytes";
  ASSERT_TRUE(MnEmailSender::SendEmail(kUser, kPassword, {"one@example.test", "two@example.test"}, "Round replay",
                                       "Here is the last round.", {(dir / "replay.gif").string()}));
  std::string got = Received();
  EXPECT_NE(got.find("X-Envelope-From: sender@example.test"), std::string::npos) << got;
  EXPECT_NE(got.find("X-Envelope-To: one@example.test"), std::string::npos);
  EXPECT_NE(got.find("X-Envelope-To: two@example.test"), std::string::npos);
  EXPECT_NE(got.find("Subject: Round replay"), std::string::npos);
  EXPECT_NE(got.find("Here is the last round."), std::string::npos);
  EXPECT_NE(got.find("filename=\"replay.gif\""), std::string::npos);
  EXPECT_NE(got.find("R0lGODlhLWF0dGFjaGVkLWJ5dGVz"), std::string::npos);  // base64 of the file
  EXPECT_EQ(got.find(dir.string()), std::string::npos);                    // no folders in the name

  // No attachment: a plain message.
  fs::remove(dir / "received.txt");
  ASSERT_TRUE(MnEmailSender::SendEmail(kUser, kPassword, {"one@example.test"}, "Sans pièce jointe", "Body", {}));
  got = Received();
  // The subject has a letter outside ASCII, so it must travel as an encoded word, and this prefix
  // opens one in base64.
  EXPECT_NE(got.find("Subject: =?UTF-8?B?"), std::string::npos);
  EXPECT_EQ(got.find("filename="), std::string::npos);
}

// Failures end the attempt within the sender's own time limit and nothing arrives. The bound leaves room
// for a loaded machine; a hang would run past it.
TEST_F(EmailSenderTest, FailuresReturnFalseWithoutHangingOrSending) {
  // With the settings from SetUp this is 15 + 10 = 25 seconds for each attempt.
  const auto bound = std::chrono::seconds(MnEmailSender::GetSettings().TimeoutSeconds + 10);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(MnEmailSender::SendEmail(kUser, "wrong-password", {"one@example.test"}, "S", "B", {}));
  EXPECT_TRUE(log.Contains("e-mail not sent"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, bound);

  // The server's certificate is not trusted without the test's CA file.
  auto s = MnEmailSender::GetSettings();
  s.CaFile.clear();
  MnEmailSender::SetSettings(s);
  start = std::chrono::steady_clock::now();
  EXPECT_FALSE(MnEmailSender::SendEmail(kUser, kPassword, {"one@example.test"}, "S", "B", {}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, bound);
  // Nothing is removed between the two attempts, so this one check covers both.
  EXPECT_EQ(Received(), "");
}

TEST_F(EmailSenderTest, BadInputIsRefusedBeforeAnyConnection) {
  struct Case {
    const char* what;
    std::string from;
    std::vector<std::string> to;
    std::string subject;
    std::vector<std::string> files;
  } cases[] = {
      {"no recipient", kUser, {}, "S", {}},
      {"missing attachment", kUser, {"one@example.test"}, "S", {"/no/such/file.gif"}},
      {"sender without @", "sender", {"one@example.test"}, "S", {}},
      {"command in a recipient", kUser, {"one@example.test>\r\nRCPT TO:<evil@example.test"}, "S", {}},
      {"header in the subject", kUser, {"one@example.test"}, "S\r\nBcc: evil@example.test", {}},
  };
  // Each row spoils one input and keeps the others valid, so a failure points at that input. The
  // line breaks in the last two rows would otherwise begin a new SMTP command or header line.
  for (auto& c : cases)
    EXPECT_FALSE(MnEmailSender::SendEmail(c.from, kPassword, c.to, c.subject, "B", c.files)) << c.what;
  auto s = MnEmailSender::GetSettings();
  s.Host.clear();
  MnEmailSender::SetSettings(s);
  EXPECT_FALSE(MnEmailSender::SendEmail(kUser, kPassword, {"one@example.test"}, "S", "B", {})) << "no host";
  EXPECT_EQ(Received(), "");
}
