// The Horlex program itself: messages, exit codes, step order and what is left on disk.
// Built twice: against the Linux program, and (HORLEX_UNDER_WINE) against Horlex.exe run by
// wine64, with the same expectations; the console's CR LF line ends are read as LF there.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "conversion_streams.h"

// Declared so that RunProgram can hand the test process's own environment to each child. Under
// wine this environment includes the WINEPREFIX and WINEDEBUG values that the global setup put in
// place with setenv.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Console output starts with an empty line and then the banner. Every expected console string
// therefore begins with a line feed, and a run with no messages at all still prints these two
// lines.
const std::string kBanner = "\nHorlex v1.0 by Vantrel.\n";

// These are the lines printed after the banner when the argument count is wrong, always with exit
// code 1. The doubled backslashes in the examples are C++ escapes, so the program prints a single
// backslash in each path.
const std::vector<std::string> kUsage = {"Invalid syntax used.",
                                         "",
                                         "v2 to v1 Usage:  Horlex tc_file_in tc_file_out assume_fps [max_diff]",
                                         "Example:  Horlex c:\\timecodes2.txt c:\\timecodes1.txt 29.970",
                                         "Example:  Horlex c:\\timecodes2.txt c:\\timecodes1.txt 29.970 0.1",
                                         "Example:  Horlex c:\\timecodes2.txt c:\\timecodes1.txt 30000/1001 0.1",
                                         "",
                                         "v1 to v2 Usage:  Horlex tc_file_in tc_file_out num_frames",
                                         "Example:  Horlex c:\\timecodes1.txt c:\\timecodes2.txt 32095"};

// This is printed as soon as the header is recognised, before any argument is checked. That is why
// every v2 failure past header detection lists it ahead of its own error line.
const std::string kV2Detected = "v2 timecode file type detected.";
const std::string kV1Detected = "v1 timecode file type detected.";
const std::string kSuccess = "All processing completed successfully.";

// What the console shows: the banner, then each message ended by a line feed.
std::string Console(const std::vector<std::string>& messages) {
  // For example, Console({"a"}) gives the banner followed by "a\n". Console({}) gives the banner
  // alone, which is what a case with no messages expects.
  std::string text = kBanner;
  for (const std::string& message : messages) text += message + "\n";
  return text;
}

// Frames 0 and 1 are 40 ms apart, which is 25 fps. Frames 2 to 4 are 20 ms apart, which is 50 fps,
// and the V2ToV1 case expects them as the range "2,4,50.000000". The last frame has no following
// timestamp, yet it joins the 50 fps range.
const std::string kV2Input = CrLfLines({"# timecode format v2", "0", "40", "80", "100", "120"});
// With 6 frames, V1ToV2 traces as follows. Frames 0 and 1 take 40 ms each (0, 40), frames 2 and 3
// take 20 ms each (80, 100), and frames 4 and 5 go back to 40 ms (120, 160).
const std::string kV1Input = CrLfLines({"# timecode format v1", "Assume 25", "2,3,50"});

// exit_code is -1 when the child did not exit normally, for example when it was killed at the
// deadline or by a signal. out and err hold the complete bytes of the child's stdout and stderr.
struct Outcome {
  int exit_code;
  std::string out;
  std::string err;
};

#if defined(HORLEX_UNDER_WINE)
constexpr bool kUnderWine = true;

// What keeps wine from running Horlex.exe here; empty when it runs.
std::string g_wine_problem = "not checked";

// Sets up the wine prefix once (under a lock, as test processes run side by side) and
// checks that Horlex.exe starts: without arguments it prints its usage and exits with 1.
class WineEnvironment : public testing::Environment {
 public:
  // Overwrite flag 0 keeps any WINEPREFIX or WINEDEBUG that the caller already set, so a prefix
  // given from outside wins over the built-in WINE_PREFIX. As a global environment, this runs once
  // before the first test.
  void SetUp() override {
    setenv("WINEPREFIX", WINE_PREFIX, 0);
    setenv("WINEDEBUG", "-all", 0);
    const std::string wine = WINE_PATH;
    // An empty WINE_PATH means the build found no wine64. The tests then skip with this reason
    // instead of failing.
    if (wine.empty()) {
      g_wine_problem = "wine64 is not installed (packages/windows.txt)";
      return;
    }
    // Reads back the prefix actually in force: either the caller's or the default set just above.
    const std::string prefix = std::getenv("WINEPREFIX");
    // The lock file and the log sit beside the prefix, not inside it, so the prefix's parent
    // folder must exist before the shell opens them.
    fs::create_directories(fs::path(prefix).parent_path());
    const std::string log = prefix + ".log";
    // The shell opens descriptor 9 on the lock file, and flock blocks until no other test process
    // holds the lock. wineboot runs only while system.reg is missing, so a prepared prefix is
    // reused. Horlex.exe then runs with no arguments. The lock lasts until the shell exits,
    // because descriptor 9 stays open.
    const std::string command = "exec 9>'" + prefix + ".lock' && flock 9 && { [ -f '" + prefix + "/system.reg' ] || '" +
                                wine + "' wineboot --init; } && '" + wine + "' '" + HORLEX_PATH + "' >'" + log +
                                "' 2>&1";
    // std::system returns a wait status, which WIFEXITED and WEXITSTATUS decode as they would for
    // waitpid. The single quotes inside the command keep paths with blanks together inside the
    // double-quoted sh -c script.
    const int status = std::system(("sh -c \"" + command + "\"").c_str());
    // Without arguments the program prints its usage and exits with 1 (see the NoArguments case).
    // Any other status records a problem, and every HorlexProgram test then skips. This covers
    // wine not starting, being killed by a signal, or a different exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) {
      g_wine_problem = "wine64 cannot start Horlex.exe (status " + std::to_string(status) + ", see " + log + ")";
      return;
    }
    // An empty string is the signal that wine runs; HorlexProgram::SetUp checks it before each
    // test.
    g_wine_problem.clear();
  }
};

// AddGlobalTestEnvironment takes ownership of the environment. Using it to initialise a
// namespace-scope constant registers the environment during static initialisation, ahead of
// RUN_ALL_TESTS.
const testing::Environment* const kWineEnvironment = testing::AddGlobalTestEnvironment(new WineEnvironment);

// A Linux path as the program under wine sees it: wine maps the root to drive Z. Only a
// path whose first folder exists counts ("/1001" is a fraction without numerator).
std::string WindowsPath(const std::string& path) {
  // Example: "/tmp/horlex-test-ab/in.txt" has an existing first folder "/tmp", so it becomes
  // "Z:\tmp\horlex-test-ab\in.txt". For "/1001", find finds no second slash, so substr takes the
  // whole string, which is not a folder, and the argument stays as it is.
  if (!path.starts_with('/') || !fs::is_directory(path.substr(0, path.find('/', 1)))) {
    return path;
  }
  // Only forward slashes are replaced. Backslashes already present, as in the Windows spellings of
  // the same-file tests, pass through unchanged.
  std::string windows = "Z:" + path;
  for (char& c : windows) {
    if (c == '/') c = '\\';
  }
  return windows;
}

// The console under Windows ends lines with CR LF.
std::string WithoutCr(const std::string& text) {
  // Only a CR directly followed by LF is dropped. A lone CR, or a CR as the very last byte, is
  // kept. For example, "a\r\nb\r" becomes "a\nb\r".
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
  }
  return plain;
}
#else
constexpr bool kUnderWine = false;
#endif

// Each test gets a fresh folder of its own, created in SetUp and removed in TearDown. Every file
// name a test uses, and the IN, OUT and DIR/ arguments, are resolved inside that folder.
class HorlexProgram : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, which is why it writes through
    // pattern.data(), and then creates the folder. A fatal assertion here stops the test before
    // its body runs.
    std::string pattern = (fs::temp_directory_path() / "horlex-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
#if defined(HORLEX_UNDER_WINE)
    // dir_ is already set when the skip happens, so TearDown still removes the folder of a skipped
    // test.
    if (!g_wine_problem.empty()) GTEST_SKIP() << "Horlex.exe not tested: " << g_wine_problem;
#endif
  }
  // remove_all deletes symbolic links, FIFOs and device nodes as entries; it does not follow
  // links. The target of soft.txt or out.txt links lies inside dir_ and is removed as its own
  // entry.
  void TearDown() override { fs::remove_all(dir_); }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  // Binary mode writes CR, LF and lone CR bytes exactly as given. The temporary stream is flushed
  // and closed at the end of the statement, before any run starts.
  void WriteFile(const std::string& name, const std::string& content) const {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }

  // A missing file yields an empty string, because nothing can be extracted from a stream that
  // failed to open. Binary mode keeps CR LF, so comparisons see the exact bytes the program wrote.
  std::string ReadFile(const std::string& name) const {
    std::ifstream file(dir_ / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // symlink_status looks at the entry itself, so a dangling link or a device node still counts as
  // existing.
  bool Exists(const std::string& name) const { return fs::exists(fs::symlink_status(dir_ / name)); }

  // Runs `program` with `args` (see Resolve).
  Outcome RunProgram(const std::string& program, std::vector<std::string> args) const {
    // args is taken by value so each element can be replaced in place. Those strings must outlive
    // posix_spawn, because argv points into their buffers.
    for (std::string& arg : args) arg = Resolve(arg);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The logs live inside the test folder and are deleted after being read. Names and the checks
    // on leftover files therefore see only what the program itself created.
    const std::string out_path = PathOf("stdout.log");
    const std::string err_path = PathOf("stderr.log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only descriptors 1 and 2 are redirected, each truncated on open; the child inherits the
    // test's stdin. With mode 0644 the logs are readable by ReadFile.
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so program must be a full path. argv[0] is the first
    // element of args, for example "Horlex", "wine64" or "sh".
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    // A run that hangs (waiting on a FIFO, say) is ended and counts as no exit code.
    int status = 0;
    // The child is polled every 5 ms for up to 20 seconds. After SIGKILL, the blocking waitpid
    // reaps the child, so status records the signal and the outcome reports -1.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "the program did not finish";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Both logs are read only after the child has been reaped, so they hold everything it wrote.
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile("stdout.log"), ReadFile("stderr.log")};
    fs::remove(out_path);
    fs::remove(err_path);
    return outcome;
  }

  // IN and OUT stand for the paths of in.txt and out.txt, and a leading DIR/ for the test's
  // folder.
  std::string Resolve(const std::string& arg) const {
    // Examples: "DIR/missing/out.txt" becomes the test folder joined with "missing/out.txt". "25",
    // "30000/1001" and paths that are already absolute pass through unchanged.
    if (arg == "IN") return PathOf("in.txt");
    if (arg == "OUT") return PathOf("out.txt");
    if (arg.starts_with("DIR/")) return PathOf(arg.substr(4));
    return arg;
  }

  // On Linux, argv[0] is "Horlex" and the program runs directly. Under wine the arguments become
  // wine64, the exe path and the translated paths. Only stdout has its CR LF line ends reduced to
  // LF; stderr is kept as written.
  Outcome Run(std::vector<std::string> args) const {
#if defined(HORLEX_UNDER_WINE)
    // RunProgram calls Resolve again on these values. A translated path is neither "IN" nor "OUT"
    // and does not start with "DIR/", so the second pass leaves it alone.
    for (std::string& arg : args) arg = WindowsPath(Resolve(arg));
    args.insert(args.begin(), {"wine64", HORLEX_PATH});
    Outcome outcome = RunProgram(WINE_PATH, args);
    outcome.out = WithoutCr(outcome.out);
    return outcome;
#else
    args.insert(args.begin(), "Horlex");
    return RunProgram(HORLEX_PATH, args);
#endif
  }

  // Runs Horlex in a child shell whose files are limited to `blocks` blocks, as on a nearly
  // full disk. The signal such a limit raises keeps its default action (ending the process):
  // the program itself has to turn it into a write error.
  Outcome RunWithFileSizeLimit(int blocks, std::vector<std::string> args) const {
    // In the sh -c script, $0 becomes HORLEX_PATH and "$@" the remaining arguments. exec replaces
    // the shell, so the exit status, and any ending by signal, is the program's own. RunProgram
    // still resolves IN and OUT among these arguments.
    args.insert(args.begin(),
                {"sh", "-c", "ulimit -f " + std::to_string(blocks) + " && exec \"$0\" \"$@\"", HORLEX_PATH});
    return RunProgram("/bin/sh", args);
  }

  // The names in the test's folder, apart from the program's console logs.
  std::set<std::string> Names() const {
    // This runs after RunProgram has deleted its logs. Folders, links, FIFOs and device nodes all
    // appear by their plain file names.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename());
    return names;
  }

  // A device node of the test's own (never the system's /dev entries): 1,3 takes every
  // write, 1,7 fails every write as a full disk does. Needs root.
  bool MakeCharacterDevice(const std::string& name, unsigned minor) const {
    // This fails without the needed privilege, and the caller then skips its test. The node's
    // final mode is subject to the process umask.
    return mknod(PathOf(name).c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
  }

  bool IsCharacterDevice(const std::string& name) const {
    // symlink_status keeps a link that points to a device from counting as one; the node itself
    // must still be in place.
    return fs::is_character_file(fs::symlink_status(dir_ / name));
  }

  // Set once in SetUp from mkdtemp's result. Every path the fixture builds is joined onto it.
  fs::path dir_;
};

// ---- Every exit code with its message, and no output left behind ----

struct FailureCase {
  // This is used as the gtest parameter name, so it must be unique within the suite and made only
  // of letters, digits and underscores.
  const char* name;
  std::optional<std::string> input;  // in.txt, if it exists
  std::vector<std::string> args;
  int exit_code;
  std::vector<std::string> messages;  // after the banner
};

class HorlexFailure : public HorlexProgram, public testing::WithParamInterface<FailureCase> {};

// Every failure case is checked for its exit code, exact console text, empty stderr, the files
// left in the folder and, when present, an unchanged input.
TEST_P(HorlexFailure, PrintsItsMessageAndLeavesNoOutput) {
  const FailureCase& c = GetParam();
  // No in.txt is written when input is nullopt. An empty string still creates an empty file, and
  // the two are different cases (exit codes 3 and 4).
  if (c.input) WriteFile("in.txt", *c.input);
  const Outcome outcome = Run(c.args);
  EXPECT_EQ(outcome.exit_code, c.exit_code);
  EXPECT_EQ(outcome.out, Console(c.messages));
  EXPECT_EQ(outcome.err, "");
  // Nothing is left behind: no output, no temporary file.
  EXPECT_EQ(Names(), c.input ? std::set<std::string>{"in.txt"} : std::set<std::string>{});
  if (c.input) {
    EXPECT_EQ(ReadFile("in.txt"), *c.input);
  }
}

// For example, V2Body({"0", "40"}) gives "# timecode format v2\r\n0\r\n40\r\n".
std::string V2Body(const std::vector<std::string>& times) {
  std::vector<std::string> lines = {"# timecode format v2"};
  lines.insert(lines.end(), times.begin(), times.end());
  return CrLfLines(lines);
}

// With the default empty ranges, the file holds only the header and the given Assume line.
std::string V1WithAssume(const std::string& assume_line, const std::vector<std::string>& ranges = {}) {
  std::vector<std::string> lines = {"# timecode format v1", assume_line};
  lines.insert(lines.end(), ranges.begin(), ranges.end());
  return CrLfLines(lines);
}

// The lambda names each instance after its case. In LongV1HeaderLine, the header "# timecode
// format v1" is exactly 20 characters long, so inserting at offset 20 puts 70 dots before its CR
// LF. That makes a 90-character header line, longer than the 79 characters read at once. In
// FractionWrittenAsZero, 1/4294967295 is below half a millionth, so six decimals would print it as
// 0.000000.
INSTANTIATE_TEST_SUITE_P(
    ExitCodes, HorlexFailure,
    testing::Values(
        FailureCase{"NoArguments", std::nullopt, {}, 1, kUsage},
        FailureCase{"TwoArguments", kV2Input, {"IN", "OUT"}, 1, kUsage},
        FailureCase{"FiveArguments", kV2Input, {"IN", "OUT", "25", "0.1", "x"}, 1, kUsage},
        FailureCase{"OutputFolderMissing",
                    kV2Input,
                    {"IN", "DIR/missing/out.txt", "25"},
                    2,
                    {"Error creating new timecode file."}},
        FailureCase{"InputMissing", std::nullopt, {"IN", "OUT", "25"}, 3, {"Error opening timecode file."}},
        FailureCase{"EmptyInput", "", {"IN", "OUT", "25"}, 4, {"Unable to read from timecode file."}},
        FailureCase{"CapitalTInHeader",
                    CrLfLines({"# Timecode format v2", "0"}),
                    {"IN", "OUT", "25"},
                    5,
                    {"Invalid timecode file (not v1 or v2)."}},
        FailureCase{"HeaderCutShort",
                    CrLfLines({"# timecode format v", "0"}),
                    {"IN", "OUT", "25"},
                    5,
                    {"Invalid timecode file (not v1 or v2)."}},
        FailureCase{"LeadingBlankBeforeHeader",
                    CrLfLines({" # timecode format v2", "0"}),
                    {"IN", "OUT", "25"},
                    5,
                    {"Invalid timecode file (not v1 or v2)."}},
        // The detection message comes before every argument check.
        FailureCase{"AssumeFpsNotANumber",
                    kV2Input,
                    {"IN", "OUT", "abc"},
                    6,
                    {kV2Detected, "Invalid assume_fps setting (double)."}},
        FailureCase{"AssumeFpsNegative",
                    kV2Input,
                    {"IN", "OUT", "-25"},
                    6,
                    {kV2Detected, "Invalid assume_fps setting (double)."}},
        FailureCase{"FractionWithoutDenominator",
                    kV2Input,
                    {"IN", "OUT", "30000/"},
                    7,
                    {kV2Detected, "Invalid assume_fps setting (fraction)."}},
        FailureCase{"FractionWithoutNumerator",
                    kV2Input,
                    {"IN", "OUT", "/1001"},
                    7,
                    {kV2Detected, "Invalid assume_fps setting (fraction)."}},
        FailureCase{"FractionZeroNumerator",
                    kV2Input,
                    {"IN", "OUT", "0/1001"},
                    8,
                    {kV2Detected, "Invalid assume_fps setting (fraction)."}},
        FailureCase{"FractionZeroDenominator",
                    kV2Input,
                    {"IN", "OUT", "30000/0"},
                    8,
                    {kV2Detected, "Invalid assume_fps setting (fraction)."}},
        FailureCase{"MaxDiffZero", kV2Input, {"IN", "OUT", "25", "0"}, 9, {kV2Detected, "Invalid max_diff setting."}},
        FailureCase{
            "MaxDiffNotANumber", kV2Input, {"IN", "OUT", "25", "tight"}, 9, {kV2Detected, "Invalid max_diff setting."}},
        FailureCase{"NegativeTimestamp",
                    V2Body({"0", "40", "-1"}),
                    {"IN", "OUT", "25"},
                    10,
                    {kV2Detected, "Invalid line detected in tc file."}},
        FailureCase{"RepeatedTimestamp",
                    V2Body({"0", "40", "40"}),
                    {"IN", "OUT", "25"},
                    10,
                    {kV2Detected, "A duration of <= 0.0 was detected."}},
        FailureCase{"V1HeaderOnly",
                    CrLfLines({"# timecode format v1"}),
                    {"IN", "OUT", "10"},
                    11,
                    {"Error reading from timcode file."}},
        FailureCase{"V1WithFourArguments",
                    kV1Input,
                    {"IN", "OUT", "10", "0.1"},
                    12,
                    {kV1Detected, "Invalid number of arguments for v1->v2 conversion!"}},
        FailureCase{"AssumeInSmallLetters",
                    V1WithAssume("assume 25"),
                    {"IN", "OUT", "10"},
                    13,
                    {kV1Detected, "Unable to get assumed fps value from v1 file!"}},
        FailureCase{"AssumeWithoutNumber",
                    V1WithAssume("Assume fast"),
                    {"IN", "OUT", "10"},
                    13,
                    {kV1Detected, "Unable to get assumed fps value from v1 file!"}},
        // The header line is read 79 characters at a time, so the rest of a long header
        // takes the place of the Assume line.
        FailureCase{"LongV1HeaderLine",
                    V1WithAssume("Assume 25").insert(20, std::string(70, '.')),
                    {"IN", "OUT", "10"},
                    13,
                    {kV1Detected, "Unable to get assumed fps value from v1 file!"}},
        FailureCase{"AssumeZero",
                    V1WithAssume("Assume 0"),
                    {"IN", "OUT", "10"},
                    14,
                    {kV1Detected, "Invalid assumed fps value from v1 tc file!"}},
        FailureCase{"AssumeNegative",
                    V1WithAssume("Assume -25"),
                    {"IN", "OUT", "10"},
                    14,
                    {kV1Detected, "Invalid assumed fps value from v1 tc file!"}},
        FailureCase{"FrameCountZero",
                    kV1Input,
                    {"IN", "OUT", "0"},
                    15,
                    {kV1Detected, "Invalid number of frames for v1->v2 conversion!"}},
        FailureCase{"FrameCountNotANumber",
                    kV1Input,
                    {"IN", "OUT", "abc"},
                    15,
                    {kV1Detected, "Invalid number of frames for v1->v2 conversion!"}},
        FailureCase{"RangeEndsBeforeItStarts",
                    V1WithAssume("Assume 25", {"0,1,50", "5,2,30"}),
                    {"IN", "OUT", "10"},
                    16,
                    {kV1Detected, "Invalid line detected in tc file."}},
        FailureCase{"RangeWithoutFrameNumbers",
                    V1WithAssume("Assume 25", {"a,b,25"}),
                    {"IN", "OUT", "10"},
                    16,
                    {kV1Detected, "Invalid line detected in tc file."}},
        // Numbers beyond what the formats can carry: a frame count beyond 32 bits (it would
        // wrap around), rates that are infinite or that six decimals write as 0.000000, and
        // fraction parts that are negative or beyond 32 bits.
        FailureCase{"FrameCountJustBeyond32Bits",
                    kV1Input,
                    {"IN", "OUT", "4294967297"},
                    15,
                    {kV1Detected, "Invalid number of frames for v1->v2 conversion!"}},
        FailureCase{"FrameCountBeyondInt",
                    kV1Input,
                    {"IN", "OUT", "2147483648"},
                    15,
                    {kV1Detected, "Invalid number of frames for v1->v2 conversion!"}},
        FailureCase{"FrameCountHuge",
                    kV1Input,
                    {"IN", "OUT", "99999999999"},
                    15,
                    {kV1Detected, "Invalid number of frames for v1->v2 conversion!"}},
        FailureCase{"FrameCountBeyond64Bits",
                    kV1Input,
                    {"IN", "OUT", "99999999999999999999"},
                    15,
                    {kV1Detected, "Invalid number of frames for v1->v2 conversion!"}},
        FailureCase{"AssumeFpsInfinite",
                    kV2Input,
                    {"IN", "OUT", "inf"},
                    6,
                    {kV2Detected, "Invalid assume_fps setting (double)."}},
        FailureCase{"AssumeFpsOverflows",
                    kV2Input,
                    {"IN", "OUT", "1e400"},
                    6,
                    {kV2Detected, "Invalid assume_fps setting (double)."}},
        FailureCase{"AssumeFpsNotANumberNan",
                    kV2Input,
                    {"IN", "OUT", "nan"},
                    6,
                    {kV2Detected, "Invalid assume_fps setting (double)."}},
        FailureCase{"AssumeFpsWrittenAsZero",
                    kV2Input,
                    {"IN", "OUT", "0.0000004"},
                    6,
                    {kV2Detected, "Invalid assume_fps setting (double)."}},
        FailureCase{"FractionNegativeDenominator",
                    kV2Input,
                    {"IN", "OUT", "1/-1"},
                    7,
                    {kV2Detected, "Invalid assume_fps setting (fraction)."}},
        FailureCase{"FractionNegativeNumerator",
                    kV2Input,
                    {"IN", "OUT", "-1/2"},
                    7,
                    {kV2Detected, "Invalid assume_fps setting (fraction)."}},
        FailureCase{"FractionBeyond32Bits",
                    kV2Input,
                    {"IN", "OUT", "4294967296/1"},
                    7,
                    {kV2Detected, "Invalid assume_fps setting (fraction)."}},
        FailureCase{"FractionWrittenAsZero",
                    kV2Input,
                    {"IN", "OUT", "1/4294967295"},
                    8,
                    {kV2Detected, "Invalid assume_fps setting (fraction)."}},
        FailureCase{"AssumeInfiniteInFile",
                    V1WithAssume("Assume inf"),
                    {"IN", "OUT", "10"},
                    14,
                    {kV1Detected, "Invalid assumed fps value from v1 tc file!"}},
        FailureCase{"AssumeOverflowsInFile",
                    V1WithAssume("Assume 1e999"),
                    {"IN", "OUT", "10"},
                    14,
                    {kV1Detected, "Invalid assumed fps value from v1 tc file!"}},
        FailureCase{"AssumeWrittenAsZeroInFile",
                    V1WithAssume("Assume 0.0000001"),
                    {"IN", "OUT", "10"},
                    14,
                    {kV1Detected, "Invalid assumed fps value from v1 tc file!"}}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// ---- A file the user already has under the output name survives every failure ----

struct ExistingOutputCase {
  // This suite checks exit codes and files only; the console text is already covered by the
  // matching FailureCase entries.
  const char* name;
  std::optional<std::string> input;
  std::vector<std::string> args;
  int exit_code;
};

class HorlexExistingOutput : public HorlexProgram, public testing::WithParamInterface<ExistingOutputCase> {};

// The folder starts with a user's own out.txt. After each failure, that file must hold the same
// bytes, and no temporary file may be left beside it.
TEST_P(HorlexExistingOutput, IsLeftAsItWas) {
  const ExistingOutputCase& c = GetParam();
  if (c.input) WriteFile("in.txt", *c.input);
  const std::string mine = "my own timecodes\r\n";
  WriteFile("out.txt", mine);
  const Outcome outcome = Run(c.args);
  EXPECT_EQ(outcome.exit_code, c.exit_code);
  EXPECT_EQ(ReadFile("out.txt"), mine);
  std::set<std::string> expected = {"out.txt"};
  if (c.input) expected.insert("in.txt");
  EXPECT_EQ(Names(), expected);
}

// The cases fail at different stages: before opening, before reading, on an argument, and during
// conversion after valid lines. In ConversionFailsHalfWay, three timestamps are accepted before
// -40 ends the run with the same code 10 as NegativeTimestamp.
INSTANTIATE_TEST_SUITE_P(
    Failures, HorlexExistingOutput,
    testing::Values(
        // The two names swapped by mistake: the input is missing.
        ExistingOutputCase{"InputMissing", std::nullopt, {"IN", "OUT", "25"}, 3},
        ExistingOutputCase{"EmptyInput", "", {"IN", "OUT", "25"}, 4},
        ExistingOutputCase{"BadAssumeFps", kV2Input, {"IN", "OUT", "abc"}, 6},
        ExistingOutputCase{"ConversionFailsHalfWay", V2Body({"0", "40", "80", "-40"}), {"IN", "OUT", "25"}, 10},
        ExistingOutputCase{
            "V1ConversionFailsHalfWay", V1WithAssume("Assume 25", {"0,1,50", "5,2,30"}), {"IN", "OUT", "10"}, 16}),
    [](const testing::TestParamInfo<ExistingOutputCase>& info) { return std::string(info.param.name); });

#if !defined(HORLEX_UNDER_WINE)
// POSIX only: file-size limits, permission bits and symbolic links.
TEST_F(HorlexProgram, SizeLimitLeavesTheExistingOutputAlone) {
  // 2000000 frames produce far more output than 50 blocks allow, so the write fails partway
  // through. The existing out.txt must still hold its old bytes afterwards.
  WriteFile("in.txt", kV1Input);
  const std::string mine = "my own timecodes\r\n";
  WriteFile("out.txt", mine);
  const Outcome outcome = RunWithFileSizeLimit(50, {"IN", "OUT", "2000000"});
  EXPECT_EQ(outcome.exit_code, 16);
  EXPECT_EQ(ReadFile("out.txt"), mine);
  EXPECT_EQ(Names(), (std::set<std::string>{"in.txt", "out.txt"}));
}

// A replaced output keeps the permissions of the file it replaces, and a symbolic link
// under the output name stays a link to the file that gets the output.
TEST_F(HorlexProgram, ReplacementKeepsPermissionsAndLinks) {
  WriteFile("in.txt", kV1Input);
  WriteFile("target.txt", "old\r\n");
  // This permission set is checked again after the run, so a replacement file created with other
  // permissions would be seen at the check below.
  fs::permissions(dir_ / "target.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A relative link target is resolved in the link's own folder, so out.txt points at target.txt
  // beside it.
  fs::create_symlink("target.txt", dir_ / "out.txt");
  // With a frame count of 1, the output is the v2 header and the single time 0.000000.
  const Outcome outcome = Run({"IN", "OUT", "1"});
  EXPECT_EQ(outcome.exit_code, 0);
  // fs::is_symlink reads the entry without following it, so this fails if the link was replaced by
  // a plain file.
  EXPECT_TRUE(fs::is_symlink(dir_ / "out.txt"));
  EXPECT_EQ(ReadFile("target.txt"), CrLfLines({"# timecode format v2", "0.000000"}));
  EXPECT_EQ(fs::status(dir_ / "target.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(), (std::set<std::string>{"in.txt", "out.txt", "target.txt"}));
}

#endif  // !HORLEX_UNDER_WINE

#if !defined(HORLEX_UNDER_WINE)
// POSIX only: device nodes and FIFOs.
// ---- Outputs that are not files: written in place, never removed ----

TEST_F(HorlexProgram, DeviceOutputTakesTheOutputAndStays) {
  // Minor 3, per the helper's comment, takes every write. Without root the node cannot be made,
  // and the test skips.
  if (!MakeCharacterDevice("sink", 3)) GTEST_SKIP() << "mknod needs root";
  WriteFile("in.txt", kV2Input);
  // The device must still be a character node afterwards, with no temporary file left next to it.
  const Outcome outcome = Run({"IN", "DIR/sink", "25"});
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.out, Console({kV2Detected, kSuccess}));
  EXPECT_TRUE(IsCharacterDevice("sink"));
  EXPECT_EQ(Names(), (std::set<std::string>{"in.txt", "sink"}));
}

TEST_F(HorlexProgram, FullDeviceOutputIsAWriteErrorAndStays) {
  // Per the helper's comment, minor 7 fails every write. The v1 input with 6 frames gives the
  // program output to write, so the failure shows up as exit code 16 with a write-error message.
  if (!MakeCharacterDevice("full", 7)) GTEST_SKIP() << "mknod needs root";
  WriteFile("in.txt", kV1Input);
  const Outcome outcome = Run({"IN", "DIR/full", "6"});
  EXPECT_EQ(outcome.exit_code, 16);
  EXPECT_EQ(outcome.out, Console({kV1Detected, "Error writing to output file."}));
  EXPECT_TRUE(IsCharacterDevice("full"));
}

// A device as output with a missing input: the device is not touched by the failure.
TEST_F(HorlexProgram, DeviceOutputSurvivesAMissingInput) {
  // With no in.txt, the run fails with code 3, and the node made beforehand must remain a
  // character device.
  if (!MakeCharacterDevice("sink", 3)) GTEST_SKIP() << "mknod needs root";
  const Outcome outcome = Run({"IN", "DIR/sink", "25"});
  EXPECT_EQ(outcome.exit_code, 3);
  EXPECT_TRUE(IsCharacterDevice("sink"));
}

// ---- Inputs that are not files: refused at once ----

TEST_F(HorlexProgram, FifoInputIsRefusedWithoutWaiting) {
  // Opening a FIFO for reading blocks until a writer appears, and the test never provides one. A
  // run that waited would reach RunProgram's 20 s deadline and report -1 instead of the expected
  // 3.
  ASSERT_EQ(mkfifo(PathOf("in.txt").c_str(), 0644), 0);
  const Outcome outcome = Run({"IN", "OUT", "25"});
  EXPECT_EQ(outcome.exit_code, 3);
  EXPECT_EQ(outcome.out, Console({"Error opening timecode file."}));
  EXPECT_EQ(Names(), std::set<std::string>{"in.txt"});
}

TEST_F(HorlexProgram, DeviceInputIsRefused) {
  // A character device given as input must be refused with code 3, and no out.txt may appear.
  if (!MakeCharacterDevice("zero", 5)) GTEST_SKIP() << "mknod needs root";
  const Outcome outcome = Run({"DIR/zero", "OUT", "25"});
  EXPECT_EQ(outcome.exit_code, 3);
  EXPECT_EQ(outcome.out, Console({"Error opening timecode file."}));
  EXPECT_EQ(Names(), std::set<std::string>{"zero"});
}
#endif  // !HORLEX_UNDER_WINE

// A folder given as input must give exit code 3 with the opening message, and must not lead to any
// out.txt.
TEST_F(HorlexProgram, FolderInputIsRefused) {
  fs::create_directory(dir_ / "folder");
  const Outcome outcome = Run({"DIR/folder", "OUT", "25"});
  EXPECT_EQ(outcome.exit_code, 3);
  EXPECT_EQ(outcome.out, Console({"Error opening timecode file."}));
  EXPECT_EQ(Names(), std::set<std::string>{"folder"});
}

#if !defined(HORLEX_UNDER_WINE)
// ---- A full disk: the write failure is reported and the partial output removed ----

TEST_F(HorlexProgram, WriteFailureInTheMiddleOfV1ToV2) {
  // With a 200-block limit, writing 2000000 frames fails mid-run. Exit code 16 rather than -1,
  // together with an empty stderr, shows the program was not ended by the limit's signal. The
  // partial output must be gone afterwards.
  WriteFile("in.txt", kV1Input);
  const Outcome outcome = RunWithFileSizeLimit(200, {"IN", "OUT", "2000000"});
  EXPECT_EQ(outcome.exit_code, 16);
  EXPECT_EQ(outcome.out, Console({kV1Detected, "Error writing to output file."}));
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(Names(), std::set<std::string>{"in.txt"});
}

// Small outputs reach the file only when the program flushes at the end: that failure must
// not pass for success.
TEST_F(HorlexProgram, WriteFailureAtTheEndOfV2ToV1) {
  // Times run 0, 40, 60, 100, 120 and onward. Even frames last 40 ms (25 fps), and odd frames last
  // 20 ms (50 fps), each a one-frame range. That gives roughly 250 range lines, more than a
  // 2-block limit holds.
  std::vector<std::string> times;
  for (int i = 0; i < 500; ++i) times.push_back(std::to_string(i * 30 + (i % 2) * 10));
  WriteFile("in.txt", V2Body(times));
  const Outcome outcome = RunWithFileSizeLimit(2, {"IN", "OUT", "25"});
  EXPECT_EQ(outcome.exit_code, 10);
  EXPECT_EQ(outcome.out, Console({kV2Detected, "Error writing to output file."}));
  EXPECT_EQ(Names(), std::set<std::string>{"in.txt"});
}

#endif  // !HORLEX_UNDER_WINE

// ---- The output naming the input: refused before anything is touched ----

class HorlexSameFile : public HorlexProgram, public testing::WithParamInterface<const char*> {};

// Every parameter names in.txt: directly, through "./", through an existing folder and "..",
// through a hard link that shares the file under another name, and through a symbolic link. Each
// must give code 2 and leave the input intact.
TEST_P(HorlexSameFile, RefusesAndLeavesTheInputAlone) {
  WriteFile("in.txt", kV2Input);
  // "sub" must exist, because "sub/../in.txt" only resolves on Linux when sub is a real folder.
  fs::create_directory(dir_ / "sub");
  fs::create_hard_link(dir_ / "in.txt", dir_ / "hard.txt");
  fs::create_symlink(dir_ / "in.txt", dir_ / "soft.txt");
  // PathOf joins the spelling onto the test folder. Under wine, Run then turns the whole path into
  // its Z: form, leaving any backslashes in the spelling as they are.
  const Outcome outcome = Run({"IN", PathOf(GetParam()), "25"});
  EXPECT_EQ(outcome.exit_code, 2);
  EXPECT_EQ(outcome.out, Console({"Error creating new timecode file."}));
  EXPECT_EQ(ReadFile("in.txt"), kV2Input);
  // A Windows spelling names no file for Linux itself.
  if (fs::exists(dir_ / GetParam())) {
    EXPECT_EQ(ReadFile(GetParam()), kV2Input);
  }
}

// Every spelling is run against the same fixture setup, so hard.txt and soft.txt exist for every
// parameter.
INSTANTIATE_TEST_SUITE_P(Spellings, HorlexSameFile,
                         testing::Values("in.txt", "./in.txt", "sub/../in.txt", "hard.txt", "soft.txt"));

#if defined(HORLEX_UNDER_WINE)
// Windows spellings: letter case and backslashes name the same file too.
INSTANTIATE_TEST_SUITE_P(WindowsSpellings, HorlexSameFile, testing::Values("IN.TXT", "sub\\..\\In.Txt", ".\\in.txt"));
#endif

// The same path is given as both input and output, this time with a v1 input, and the file's bytes
// must stay the same.
TEST_F(HorlexProgram, SameFileIsRefusedForV1InputToo) {
  WriteFile("in.txt", kV1Input);
  const Outcome outcome = Run({"IN", "IN", "6"});
  EXPECT_EQ(outcome.exit_code, 2);
  EXPECT_EQ(ReadFile("in.txt"), kV1Input);
}

// ---- Successful runs ----

struct SuccessCase {
  // detected is the detection line expected before the success message. output is the exact byte
  // content of out.txt, CR LF included.
  const char* name;
  std::string input;
  std::vector<std::string> args;
  std::string detected;
  std::string output;
};

class HorlexSuccess : public HorlexProgram, public testing::WithParamInterface<SuccessCase> {};

// Besides the content, exit code 0, empty stderr and exactly two files in the folder are required.
TEST_P(HorlexSuccess, WritesTheOtherFormatWithCrLf) {
  const SuccessCase& c = GetParam();
  WriteFile("in.txt", c.input);
  const Outcome outcome = Run(c.args);
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.out, Console({c.detected, kSuccess}));
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(ReadFile("out.txt"), c.output);
  EXPECT_EQ(Names(), (std::set<std::string>{"in.txt", "out.txt"}));  // no temporary file left
}

// 25 fps, then 25.15 fps: 0.15 apart, beyond the default tolerance of 0.1.
const std::string kSlightlyFaster =
    V2Body({"0.000000", "40.000000", "80.000000", "119.761431", "159.522862", "199.284293"});

// Some traces. 30000/1001 prints as 29.970030, and frames 40 ms apart (25 fps) differ from it by
// more than 0.1, so frames 0 to 4 form one range. In kSlightlyFaster, 119.761431 - 80 gives frames
// of about 39.76 ms, which is 25.15 fps: within a max_diff of 0.2, but beyond the default. "
// 29.970fps" is read as 29.97. Frame count "2.9" and " 2.5e9" both give 2 frames. 0.0000006 prints
// as 0.000001.
INSTANTIATE_TEST_SUITE_P(
    Conversions, HorlexSuccess,
    testing::Values(SuccessCase{"V2ToV1",
                                kV2Input,
                                {"IN", "OUT", "25"},
                                kV2Detected,
                                CrLfLines({"# timecode format v1", "Assume 25.000000", "2,4,50.000000"})},
                    SuccessCase{"NtscFraction",
                                V2Body({"0", "40", "80", "120", "160"}),
                                {"IN", "OUT", "30000/1001", "0.1"},
                                kV2Detected,
                                CrLfLines({"# timecode format v1", "Assume 29.970030", "0,4,25.000000"})},
                    SuccessCase{"NoteAfterV2Header",
                                CrLfLines({"# timecode format v2 (made by hand)", "0", "40", "60"}),
                                {"IN", "OUT", "25"},
                                kV2Detected,
                                CrLfLines({"# timecode format v1", "Assume 25.000000", "1,2,50.000000"})},
                    SuccessCase{"DefaultMaxDiff",
                                kSlightlyFaster,
                                {"IN", "OUT", "25"},
                                kV2Detected,
                                CrLfLines({"# timecode format v1", "Assume 25.000000", "2,5,25.150000"})},
                    SuccessCase{"WiderMaxDiff",
                                kSlightlyFaster,
                                {"IN", "OUT", "25", "0.2"},
                                kV2Detected,
                                CrLfLines({"# timecode format v1", "Assume 25.000000"})},
                    SuccessCase{
                        "DecimalAssumeFps",
                        kV2Input,
                        {"IN", "OUT", " 29.970fps"},
                        kV2Detected,
                        CrLfLines({"# timecode format v1", "Assume 29.970000", "0,1,25.000000", "2,4,50.000000"})},
                    SuccessCase{"V1ToV2",
                                kV1Input,
                                {"IN", "OUT", "6"},
                                kV1Detected,
                                CrLfLines({"# timecode format v2", "0.000000", "40.000000", "80.000000", "100.000000",
                                           "120.000000", "160.000000"})},
                    SuccessCase{"FrameCountReadAsInteger",
                                V1WithAssume("Assume\t50"),
                                {"IN", "OUT", "2.9"},
                                kV1Detected,
                                CrLfLines({"# timecode format v2", "0.000000", "20.000000"})},
                    SuccessCase{"ReplacesAnExistingOutput",
                                kV1Input,
                                {"IN", "OUT", "1"},
                                kV1Detected,
                                CrLfLines({"# timecode format v2", "0.000000"})},
                    // A lone CR ends a line as LF and CR LF do (old Mac line ends), the header's too.
                    SuccessCase{"V2WithCrOnlyLines",
                                "# timecode format v2\r0\r40\r80\r100\r120\r",
                                {"IN", "OUT", "25"},
                                kV2Detected,
                                CrLfLines({"# timecode format v1", "Assume 25.000000", "2,4,50.000000"})},
                    SuccessCase{"V1WithCrOnlyLines",
                                "# timecode format v1\rAssume 25\r2,3,50\r",
                                {"IN", "OUT", "6"},
                                kV1Detected,
                                CrLfLines({"# timecode format v2", "0.000000", "40.000000", "80.000000", "100.000000",
                                           "120.000000", "160.000000"})},
                    SuccessCase{"MixedLineEnds",
                                "# timecode format v2\r\n0\r40\n80\r\n100\r120",
                                {"IN", "OUT", "25"},
                                kV2Detected,
                                CrLfLines({"# timecode format v1", "Assume 25.000000", "2,4,50.000000"})},
                    // The largest numbers that are still valid.
                    SuccessCase{"LargestFraction",
                                V2Body({"0", "40"}),
                                {"IN", "OUT", "4294967295/1"},
                                kV2Detected,
                                CrLfLines({"# timecode format v1", "Assume 4294967295.000000", "0,1,25.000000"})},
                    SuccessCase{"SmallestWrittenRate",
                                V2Body({"0"}),
                                {"IN", "OUT", "0.0000006"},
                                kV2Detected,
                                CrLfLines({"# timecode format v1", "Assume 0.000001"})},
                    SuccessCase{"FrameCountStopsAtTheExponent",
                                kV1Input,
                                {"IN", "OUT", " 2.5e9"},
                                kV1Detected,
                                CrLfLines({"# timecode format v2", "0.000000", "40.000000"})}),
    [](const testing::TestParamInfo<SuccessCase>& info) { return std::string(info.param.name); });

// An existing output is replaced as a whole, however long it was.
TEST_F(HorlexProgram, ReplacesAnExistingLongerOutput) {
  // A 100000-byte old file must not leave a tail behind the new, much shorter content.
  WriteFile("in.txt", kV1Input);
  WriteFile("out.txt", std::string(100000, 'x'));
  const Outcome outcome = Run({"IN", "OUT", "1"});
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(ReadFile("out.txt"), CrLfLines({"# timecode format v2", "0.000000"}));
  EXPECT_EQ(Names(), (std::set<std::string>{"in.txt", "out.txt"}));
}

// Paths beyond ASCII, in a folder of such a name.
TEST_F(HorlexProgram, ChinesePaths) {
  // The folder and file names are UTF-8 on Linux. Under wine, Run translates them into Z: paths
  // like any other.
  fs::create_directory(dir_ / "时间码");
  WriteFile("时间码/输入.txt", kV2Input);
  const Outcome outcome = Run({"DIR/时间码/输入.txt", "DIR/时间码/输出.txt", "25"});
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.out, Console({kV2Detected, kSuccess}));
  EXPECT_EQ(ReadFile("时间码/输出.txt"), CrLfLines({"# timecode format v1", "Assume 25.000000", "2,4,50.000000"}));
  // The "./" spelling of the same input must be refused with code 2 here too, with the input left
  // as it was.
  const Outcome same = Run({"DIR/时间码/输入.txt", "DIR/时间码/./输入.txt", "25"});
  EXPECT_EQ(same.exit_code, 2);
  EXPECT_EQ(ReadFile("时间码/输入.txt"), kV2Input);
}

#if defined(HORLEX_UNDER_WINE)
// The executable's version record: file and product version 1.0.0.0, described as Horlex v1.0.
TEST(HorlexExe, CarriesItsVersionRecord) {
  // The whole executable is read into a string so the search below can scan it for byte patterns.
  std::ifstream file(HORLEX_PATH, std::ios::binary);
  const std::string exe((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Each ASCII character is followed by a zero byte, which is little-endian UTF-16, the form in
  // which version resources store their strings.
  const auto utf16 = [](const std::string& ascii) {
    std::string wide;
    for (const char c : ascii) wide += std::string{c, '\0'};
    return wide;
  };
  for (const std::string text : {"Horlex v1.0", "1.0.0.0", "Horlex.exe"}) {
    EXPECT_NE(exe.find(utf16(text)), std::string::npos) << text;
  }
  // VS_FIXEDFILEINFO: signature, structure version, then file and product version (high and
  // low words of 1.0.0.0).
  const std::size_t fixed = exe.find(std::string("\xbd\x04\xef\xfe", 4));
  // If the record is missing, the test stops here. The next assertion keeps the reads at offsets 8
  // to 23 inside the string.
  ASSERT_NE(fixed, std::string::npos);
  ASSERT_LE(fixed + 24, exe.size());
  // memcpy reads four bytes at any offset without an unaligned access. The value comes out in the
  // host's byte order.
  const auto word = [&](std::size_t at) {
    std::uint32_t value;
    std::memcpy(&value, exe.data() + at, 4);
    return value;
  };
  EXPECT_EQ(word(fixed + 8), 0x00010000u);   // file version 1.0
  EXPECT_EQ(word(fixed + 12), 0u);           // .0.0
  EXPECT_EQ(word(fixed + 16), 0x00010000u);  // product version 1.0
  EXPECT_EQ(word(fixed + 20), 0u);
}
#endif

TEST_F(HorlexProgram, ConvertsTheShippedSample) {
  // SAMPLE_DIR comes from the build. The absolute path passes Resolve unchanged and is translated
  // under wine, while OUT still points into the test folder.
  const fs::path sample = fs::path(SAMPLE_DIR) / "timecodes_v2.txt";
  const Outcome outcome = Run({sample.string(), "OUT", "25"});
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(ReadFile("out.txt"), CrLfLines({"# timecode format v1", "Assume 25.000000", "20,35,50.000000"}));
}

}  // namespace
