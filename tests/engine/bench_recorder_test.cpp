// What the harness measures for the benchmarks: the main loop's frame timer (each part of a
// frame on the loop's clock and on the CPU clock), the frame file's lines, the start-up line and
// the options that ask for them.
#include "engine/platform/bench_recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/main_loop.h"
#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/options.h"

using namespace engine;

namespace {
// A node whose frame and physics updates advance a fake clock by known amounts.
struct Busy : Node {
  // The clock is borrowed, not owned: the variable behind the pointer has to stay alive for as
  // long as the node is being updated.
  explicit Busy(double* clock) : Node("Busy"), now(clock) {}
  void _physics_process(double) override { *now += 0.002; }
  void _process(double) override { *now += 0.005; }
  double* now;
};

// A file that can't be opened yields an empty list, so a caller sees a missing file as a wrong
// line count.
std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}
}  // namespace

// The expected times follow from the fake clocks alone. Two physics steps of 0.002 s give 0.004 s,
// one update gives 0.005 s and the draw gives 0.001 s. Only the draw moves the CPU clock, so the
// physics part must read exactly 0 on it.
TEST(FrameTimer, EachPartOfAFrameIsTimedOnBothClocks) {
  SceneTree tree;
  double wall = 10.0, cpu = 3.0;
  tree.root()->add_child(std::make_unique<Busy>(&wall));
  MainLoop::Config c;
  c.fixed_fps = 30.0;  // two physics steps a frame
  MainLoop loop(tree, c);
  // Captured by reference, so time added by the node and by the draw callback shows at the loop's
  // next reading.
  loop.set_clock([&] { return wall; });
  loop.set_draw([&] {
    wall += 0.001;
    cpu += 0.0004;  // the driver's waiting shows on the wall clock only
  });
  std::vector<MainLoop::FrameTimes> seen;
  loop.set_frame_timer([&] { return cpu; }, [&](const MainLoop::FrameTimes& t) { seen.push_back(t); });
  loop.iterate();
  loop.iterate();
  ASSERT_EQ(seen.size(), 2u);
  // Checking the second record shows that each frame starts from zero: a running sum would give
  // 0.008 s of physics here.
  const MainLoop::FrameTimes& t = seen[1];
  EXPECT_EQ(t.physics_steps, 2);
  EXPECT_DOUBLE_EQ(t.input.wall, 0.0);
  // A tolerance is needed because the parts are differences of readings near 10.0, where 0.004
  // can't be recovered to the last bit.
  EXPECT_NEAR(t.physics.wall, 0.004, 1e-12);
  EXPECT_NEAR(t.process.wall, 0.005, 1e-12);
  EXPECT_NEAR(t.draw.wall, 0.001, 1e-12);
  EXPECT_NEAR(t.draw.cpu, 0.0004, 1e-12);
  EXPECT_DOUBLE_EQ(t.physics.cpu, 0.0);
}

TEST(FrameTimer, WithoutATimerTheLoopReadsItsClockOnlyForItsOwnNeeds) {
  SceneTree tree;
  MainLoop::Config c;
  c.fixed_fps = 60.0;
  MainLoop loop(tree, c);
  int reads = 0;
  // The clock counts its own readings. One more reading for any part of the frame would push the
  // count past 1.
  loop.set_clock([&] { return static_cast<double>(++reads); });
  loop.iterate();
  EXPECT_EQ(reads, 1);
}

TEST(BenchRecorder, TheFrameFileHasAHeaderAndOneLineOfMillisecondsPerFrame) {
  std::string path = testing::TempDir() + "bench_frames.txt";
  {
    // The inner scope destroys the recorder before the file is read back, so the checks below
    // don't depend on a writer that is still open.
    BenchRecorder r;
    ASSERT_TRUE(r.open_frames(path));
    MainLoop::FrameTimes t;
    t.physics_steps = 1;
    // Times go in as seconds and come out as milliseconds. The first value of the pair is read
    // back as 1.5 in v[3], the second as 1.4 four columns later in v[7]; the draw pair lands in
    // v[5] and v[9] the same way.
    t.physics = {0.0015, 0.0014};
    t.draw = {0.0200, 0.0010};
    for (int i = 0; i < 3; ++i) r.write_frame((i + 1) / 60.0, t);
  }
  std::vector<std::string> lines = lines_of(path);
  ASSERT_EQ(lines.size(), 4u);
  std::istringstream header(lines[0]);
  std::vector<std::string> columns;
  for (std::string w; header >> w;) columns.push_back(w);
  // The lone "#" counts as a word, so names sit one place further on than their values: columns[4]
  // names v[3].
  ASSERT_EQ(columns.size(), 12u);  // "#" and eleven names
  EXPECT_EQ(columns[1], "t");
  EXPECT_EQ(columns[4], "physics_ms");
  EXPECT_EQ(columns.back(), "rss_kib");
  std::istringstream row(lines[1]);
  std::vector<double> v;
  for (double x; row >> x;) v.push_back(x);
  ASSERT_EQ(v.size(), 11u);
  // The tolerance allows for decimals lost in the text: 1/60 written as 0.0167 is still within
  // 1e-4.
  EXPECT_NEAR(v[0], 1 / 60.0, 1e-4);
  EXPECT_EQ(v[1], 1);
  EXPECT_NEAR(v[3], 1.5, 1e-4);
  EXPECT_NEAR(v[5], 20.0, 1e-4);
  EXPECT_NEAR(v[7], 1.4, 1e-4);
  EXPECT_NEAR(v[9], 1.0, 1e-4);
#if defined(__linux__)
  EXPECT_GT(v[10], 0) << "the resident memory is read at the first frame";
#endif
  EXPECT_FALSE(BenchRecorder().open_frames(testing::TempDir() + "no/such/folder/frames.txt"));
}

TEST(BenchRecorder, TheStartupLineNamesEachStageInOrder) {
  BenchRecorder r;
  r.mark("init");
  r.mark("window");
  std::string line = r.startup_line();
  // rfind with position 0 can only match at the very start, which makes it a test for a prefix.
  EXPECT_EQ(line.rfind("bench-startup init_ms=", 0), 0u) << line;
  EXPECT_LT(line.find("init_ms="), line.find("window_ms="));
  EXPECT_NE(line.find(" since_main_ms="), std::string::npos);
  EXPECT_NE(line.find(" unix_time="), std::string::npos);
#if defined(__linux__)
  EXPECT_NE(line.find(" since_process_start_ms="), std::string::npos);
  EXPECT_GT(BenchRecorder::seconds_since_process_start(), 0.0);
  EXPECT_GE(BenchRecorder::peak_resident_bytes(), BenchRecorder::resident_bytes());
#endif
  EXPECT_EQ(BenchRecorder::memory_line(2.0).rfind("bench-memory t=2.0 rss_mib=", 0), 0u);
}

TEST(BenchRecorder, TheBenchOptionsAreReadAndAFrameFileNeedsAName) {
  HarnessOptions o = parse_harness_options(
      {"--bench-frames=f.txt", "--bench-startup", "--bench-memory", "--draw-whole-frames"});
  EXPECT_EQ(o.bench_frames_path, "f.txt");
  EXPECT_TRUE(o.bench_startup);
  EXPECT_TRUE(o.bench_memory);
  EXPECT_TRUE(o.draw_whole_frames);
  EXPECT_TRUE(o.errors.empty());
  HarnessOptions none = parse_harness_options({});
  EXPECT_TRUE(none.bench_frames_path.empty());
  EXPECT_FALSE(none.bench_startup || none.bench_memory || none.draw_whole_frames);
  // An absent option also leaves the path empty, so an empty name has to be reported; otherwise it
  // would look like a run that asked for no frame file.
  EXPECT_EQ(parse_harness_options({"--bench-frames="}).errors.size(), 1u);
}
