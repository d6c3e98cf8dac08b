// The catalogue command as a user runs it: the previews of several trees kept apart, a
// folder that is missing named while the page still shows the rest, and a run stopped by
// a signal that leaves the page of the run before and no scratch drive.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// comparison and not as an exception. Binary mode keeps line ends as they are.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// test starts the program that reads it.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// GoogleTest builds a new fixture for each test, so each one works in its own temporary folder,
// which the destructor removes with everything in it.
class CatalogueTest : public ::testing::Test {
 protected:
  CatalogueTest() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/vornix_catalogue_XXXXXX";
    root_ = mkdtemp(pattern);
  }
  ~CatalogueTest() override { fs::remove_all(root_); }

  // Starts vornix with its output in files under the root; waits when signal_number is 0,
  // else sends it once `ready` holds.
  template <typename Ready>
  int Vornix(const std::vector<std::string>& args, int signal_number, Ready ready) {
    // The child points stdout and stderr at files before execv, since the new program inherits the
    // open descriptors. The parent returns only after waitpid, so both files are complete when a
    // test reads them.
    const pid_t pid = fork();
    if (pid == 0) {
      freopen((root_ / "stdout").c_str(), "w", stdout);
      freopen((root_ / "stderr").c_str(), "w", stderr);
      std::vector<char*> argv{const_cast<char*>(VORNIX_EXE)};
      // The pointers borrow from args, which outlives the execv call; execv needs the closing null
      // to find the end of the list.
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(VORNIX_EXE, argv.data());
      // Reached only if execv fails; _exit ends the child at once, so it does not go on to run the
      // rest of the tests as a second copy.
      _exit(127);
    }
    if (signal_number != 0) {
      // Polls every 500 microseconds, at most 20000 times, so about ten seconds. The signal is
      // sent even if ready never held, which keeps a stuck run from blocking the test.
      for (int waited = 0; waited < 20000 && !ready(); ++waited) usleep(500);
      kill(pid, signal_number);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, so an expected status such as 143 also proves that the
    // program caught the signal and exited by itself.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int Vornix(const std::vector<std::string>& args) {
    return Vornix(args, 0, [] { return true; });
  }

  // Holds files and folders at every depth, as paths relative to folder, so two snapshots compare
  // equal only if nothing was added or removed between them.
  std::set<std::string> Tree(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) names.insert(fs::relative(entry.path(), folder).string());
    return names;
  }

  fs::path root_;
};

TEST_F(CatalogueTest, SeveralTreesKeepTheirPreviewsApartAndAMissingFolderIsNamed) {
  const std::string data = VORNIX_TEST_SOURCE "/data/";
  fs::create_directories(root_ / "one/sub");
  fs::create_directories(root_ / "two/sub");
  fs::copy_file(data + "PLAN.DXF", root_ / "one/sub/X.DXF");
  fs::copy_file(data + "DOORS.DXF", root_ / "two/sub/X.DXF");
  const fs::path out = root_ / "out";
  // The missing folder stands second on purpose of the check: previews are numbered by argument
  // position, so the other two get 1 and 3, not 1 and 2.
  EXPECT_EQ(Vornix({"catalogue", "-o", out.string(), (root_ / "one").string(), (root_ / "none").string(), (root_ / "two").string()}), 1);
  EXPECT_EQ(ReadFile(root_ / "stderr"), "vornix: " + (root_ / "none").string() + ": no such file or folder\n");
  EXPECT_EQ(ReadFile(root_ / "stdout"), out.string() + "/index.html: 2 drawings\n");
  const std::string first = ReadFile(out / "previews/1/sub/X.DXF.svg");
  const std::string third = ReadFile(out / "previews/3/sub/X.DXF.svg");
  // Both drawings are called sub/X.DXF, so the entity counts, 8 for PLAN.DXF and 3 for DOORS.DXF,
  // tell which one each preview came from.
  EXPECT_NE(first.find("8 entities"), std::string::npos);
  EXPECT_NE(third.find("3 entities"), std::string::npos);
  const std::string page = ReadFile(out / "index.html");
  EXPECT_EQ(Count(page, "<article "), 2u);
  EXPECT_NE(page.find("<img src=\"previews/1/sub/X.DXF.svg\""), std::string::npos);
  EXPECT_NE(page.find("<img src=\"previews/3/sub/X.DXF.svg\""), std::string::npos);
}

// A file of the user's named like the page is never written over.
TEST_F(CatalogueTest, AnIndexOfTheUsersIsLeftAsItIs) {
  fs::create_directories(root_ / "in");
  fs::copy_file(VORNIX_TEST_SOURCE "/data/PLAN.DXF", root_ / "in/PLAN.DXF");
  WriteFile(root_ / "in/index.html", "<!DOCTYPE html>\n<p>my own page</p>\n");
  EXPECT_EQ(Vornix({"catalogue", "-o", (root_ / "in").string(), (root_ / "in").string()}), 1);
  EXPECT_EQ(ReadFile(root_ / "stderr"), "vornix: " + (root_ / "in/index.html").string() +
                                            ": exists and is no catalogue page; it is left as it is (name another folder with -o)\n");
  EXPECT_EQ(ReadFile(root_ / "in/index.html"), "<!DOCTYPE html>\n<p>my own page</p>\n");
  // The refusal must come before any preview is written, not just before the page is.
  EXPECT_FALSE(fs::exists(root_ / "in/previews"));
  // Its own page it replaces.
  fs::remove(root_ / "in/index.html");
  EXPECT_EQ(Vornix({"catalogue", "-o", (root_ / "in").string(), (root_ / "in").string()}), 0);
  // The second run meets the page and previews of the first inside its own input folder; it must
  // accept that page as replaceable and still list one drawing.
  EXPECT_EQ(Vornix({"catalogue", "-o", (root_ / "in").string(), (root_ / "in").string()}), 0) << ReadFile(root_ / "stderr");
  EXPECT_EQ(Count(ReadFile(root_ / "in/index.html"), "<article "), 1u);
}

// A stop by a signal ends the children and writes no page, so that the page of the run
// before stays; the next run removes a scratch drive a killed run left, and nothing else
// that only looks like one.
TEST_F(CatalogueTest, AStoppedRunKeepsThePageBeforeAndLeavesNoScratchDrive) {
  // Forty drawings of 5000 lines each keep the run busy; had it finished before the signal came,
  // the exit status would not be 128 plus the signal number.
  std::string program = "VIEW    1, 1.0000, 0.0000, 0.0000, 0.0000, 1.0000, 0.0000, 0.0000, 0.0000, 1.0000\r\n";
  for (int i = 0; i < 5000; ++i) program += "LINE " + std::to_string(i) + ",0,0," + std::to_string(i) + ",10,0\r\n";
  for (int i = 0; i < 40; ++i) WriteFile(root_ / "in" / (i % 2 == 0 ? "a" : "b") / ("P" + std::to_string(i) + ".TVR"), program);
  const fs::path out = root_ / "out";
  WriteFile(out / "index.html", "<!DOCTYPE html>\n<!-- vornix catalogue -->\nthe page before");
  // Both folders have the same shape of name, but only this one holds the .vornix-scratch file; it
  // must go, and .vornix-mine01 must stay.
  WriteFile(out / ".vornix-Kx81Qa/.vornix-scratch", "vornix scratch drive\n");
  WriteFile(out / ".vornix-mine01/notes", "keep");
  const std::vector<std::string> command = {"catalogue", "-j", "2", "-o", out.string(), (root_ / "in").string()};
  const auto previews = [&] {
    std::size_t count = 0;
    // Before the first run there is no previews folder, and the directory iterator would throw on
    // a missing one.
    if (fs::exists(out / "previews")) {
      for (const auto& entry : fs::recursive_directory_iterator(out / "previews")) count += entry.is_regular_file() ? 1 : 0;
    }
    return count;
  };
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal_number);
    // Previews of an earlier round may still be there, so the wait asks for two more than this
    // count, which shows the run is under way.
    const std::size_t before = previews();
    // For example SIGTERM is 15, so the status is 143; SIGHUP gives 129 and SIGINT 130.
    EXPECT_EQ(Vornix(command, signal_number, [&] { return previews() >= before + 2; }), 128 + signal_number);
    EXPECT_EQ(ReadFile(out / "index.html"), "<!DOCTYPE html>\n<!-- vornix catalogue -->\nthe page before");
    const std::set<std::string> at_end = Tree(out);
    EXPECT_EQ(at_end.count(".vornix-Kx81Qa"), 0u);
    EXPECT_EQ(ReadFile(out / ".vornix-mine01/notes"), "keep");
    // rfind with position 0 tests only the start of the name, so this rejects any top-level
    // .vornix- entry other than the user's own.
    for (const std::string& name : at_end) EXPECT_TRUE(name.rfind(".vornix-", 0) != 0 || name.rfind(".vornix-mine01", 0) == 0) << name;
    // A child that outlived the run would have 200 milliseconds to add a file, and the second
    // snapshot would then differ.
    usleep(200000);
    EXPECT_EQ(Tree(out), at_end) << "a preview appeared after the run ended";
    EXPECT_EQ(ReadFile(root_ / "stderr").rfind("vornix: stopped by SIG", 0), 0u) << ReadFile(root_ / "stderr");
  }
  // After three stopped runs a full one must still succeed, with exactly one preview for each of
  // the 40 drawings and no stray files among them.
  EXPECT_EQ(Vornix(command), 0) << ReadFile(root_ / "stderr");
  EXPECT_EQ(Count(ReadFile(out / "index.html"), "<article "), 40u);
  EXPECT_EQ(previews(), 40u);
}

}  // namespace
