// The window under a virtual X display: each scene draws its widgets where their
// rectangles say, a click at a button's place runs its command, and the probe and the
// option checks answer as documented. Needs Xvfb and Mesa's software renderer.
#include <gtest/gtest.h>
#include <signal.h>
#include <stb_image.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <SDL.h>

#include "VirtualDisplay.h"
#include "app/screen/WidgetPainter.h"
#include "app/screen/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveSchema.h"
#include "support/ProcessFixture.h"

namespace fs = std::filesystem;

namespace {

// Records the application events it gets, in order.
class EventProbe : public Behaviour {
 public:
  static void Register(TypeBuilder<EventProbe>& t);
  static inline std::string seen;
  void OnApplicationFocus(bool f) override { seen += f ? "focus+ " : "focus- "; }
  void OnApplicationPause(bool p) override { seen += p ? "pause+ " : "pause- "; }
};
void EventProbe::Register(TypeBuilder<EventProbe>&) {}
const TypeRegistration<EventProbe> regProbe("WindowEventProbe");

std::unique_ptr<VirtualDisplay> gXvfb;
std::string gDisplay;

struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  bool ok() const { return w > 0; }
  const unsigned char* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 3]; }
};

Image load(const std::string& file) {
  Image img;
  int n = 0;
  unsigned char* data = stbi_load(file.c_str(), &img.w, &img.h, &n, 3);
  if (!data) return {};
  img.px.assign(data, data + static_cast<size_t>(img.w) * img.h * 3);
  stbi_image_free(data);
  return img;
}

// The centre-left part of a widget in window pixels of a 1280x720 window: away from a centred label.
std::pair<int, int> spot(const std::string& sceneFile, const std::string& path, float fx = 0.06f, float fy = 0.5f) {
  return widgetSpot(sceneFile, path, fx, fy);
}

// Button orange, also under a dimming panel.
bool orange(const unsigned char* p) { return p[0] > 40 && p[0] > p[1] * 1.3 && p[1] > p[2] * 1.3; }
bool green(const unsigned char* p) { return p[1] > 120 && p[1] > p[0] * 1.4 && p[1] > p[2] * 1.4; }

class WindowTest : public ProcessFixture {
 protected:
  static void SetUpTestSuite() {
    gXvfb = std::make_unique<VirtualDisplay>();
    gDisplay = gXvfb->name();
  }
  static void TearDownTestSuite() {
    gXvfb.reset();
    gDisplay.clear();
  }
  void SetUp() override {
    ProcessFixture::SetUp();
    if (gDisplay.empty()) GTEST_SKIP() << "no Xvfb here";
    dir_ = fs::temp_directory_path() / ("truck-window-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    ProcessFixture::TearDown();
  }

  int run(const std::string& args, const std::string& display) {
    std::string cmd = "cd " + std::string(TRUCK_SOURCE_DIR) + " && DISPLAY=" + display + " SDL_AUDIODRIVER=dummy " +
                      TRUCKGAME_BIN + " " + args + " > " + (dir_ / "out.log").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  Image shot(const std::string& args) {
    std::string file = (dir_ / "shot.png").string();
    fs::remove(file);
    int rc = run("--screenshot " + file + " --data-dir " + (dir_ / "data").string() + " " + args, gDisplay);
    EXPECT_EQ(rc, 0) << args << "\n" << log();
    return load(file);
  }
  // A screenshot after a scenario written from `text`.
  Image shotOf(const std::string& text) {
    std::string file = (dir_ / "shot.scn").string();
    std::FILE* f = std::fopen(file.c_str(), "w");
    EXPECT_NE(f, nullptr) << file;
    if (!f) return {};
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return shot(file);
  }
  std::string log() const {
    std::string text;
    if (std::FILE* f = std::fopen((dir_ / "out.log").c_str(), "r")) {
      char line[512];
      while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "[frame", 6) != 0) text += line;
      std::fclose(f);
    }
    return text;
  }
  fs::path dir_;
};

TEST_F(WindowTest, EachSceneDrawsItsWidgetsWhereTheirRectanglesSay) {
  struct Case {
    const char* args;
    const char* scene;
    const char* widget;
    bool (*colour)(const unsigned char*);
  };
  const Case cases[] = {
      {"--scene 0 --after 0.1", "scenes/startup.json", "/Canvas/Loader/LoadingBar", green},
      {"--scene 1 --after 0.5", "scenes/menu.json", "/Canvas/OpeningPanel/StartButton", orange},
      {"--scene 2 --after 0.5", "scenes/gameplay.json", "/Canvas/HUD/PauseButton", orange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Image img = shot(c.args);
    ASSERT_TRUE(img.ok());
    ASSERT_EQ(img.w, 1280);
    std::set<int> colours;
    for (int y = 0; y < img.h; y += 7)
      for (int x = 0; x < img.w; x += 7) {
        const unsigned char* p = img.at(x, y);
        colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
      }
    EXPECT_GT(colours.size(), 8u) << "the frame is blank";
    auto [x, y] = spot(c.scene, c.widget);
    EXPECT_TRUE(c.colour(img.at(x, y))) << c.widget << " at " << x << "," << y << " is " << int(img.at(x, y)[0])
                                        << "," << int(img.at(x, y)[1]) << "," << int(img.at(x, y)[2]);
  }
}

TEST_F(WindowTest, AClickAtAButtonsPlaceRunsItsCommand) {
  // "Tap to start" opens the main menu, whose Play button then shows where the opening panel had none.
  auto [sx, sy] = spot("scenes/menu.json", "/Canvas/OpeningPanel/StartButton", 0.5f, 0.5f);
  auto [px, py] = spot("scenes/menu.json", "/Canvas/MainMenu/PlayButton");
  std::string click = " --click " + std::to_string(sx) + "," + std::to_string(sy) + "@0.3";
  Image without = shot("--scene 1 --after 1.5");
  Image with = shot("--scene 1 --after 1.5" + click);
  ASSERT_TRUE(without.ok() && with.ok());
  EXPECT_FALSE(orange(without.at(px, py)));
  EXPECT_TRUE(orange(with.at(px, py)));
  // A click beside the button does nothing.
  Image beside = shot("--scene 1 --after 1.5 --click " + std::to_string(sx) + "," + std::to_string(sy + 120) + "@0.3");
  EXPECT_FALSE(orange(beside.at(px, py)));
}

TEST_F(WindowTest, LockedLevelButtonsLookDisabled) {
  // Tap to start, Play, Mode 1, then 7 s of loading to the level buttons: only level 0 is open.
  auto at = [](std::pair<int, int> p) { return std::to_string(p.first) + "," + std::to_string(p.second); };
  std::string clicks = " --click " + at(spot("scenes/menu.json", "/Canvas/OpeningPanel/StartButton", 0.5f)) + "@0.3" +
                       " --click " + at(spot("scenes/menu.json", "/Canvas/MainMenu/PlayButton", 0.5f)) + "@1.0" +
                       " --click " + at(spot("scenes/menu.json", "/Canvas/ModeSelection/Mode1Button", 0.3f)) + "@1.5";
  Image img = shot("--scene 1 --after 10" + clicks);
  ASSERT_TRUE(img.ok());
  // How colourful a card is beside its middle: the mean spread between its strongest and weakest channel.
  auto colourfulness = [&](const std::string& path) {
    auto [x0, y0] = spot("scenes/menu.json", path, 0.04f, 0.35f);  // left of the lock
    auto [x1, y1] = spot("scenes/menu.json", path, 0.28f, 0.65f);
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++n) {
        const unsigned char* p = img.at(x, y);
        sum += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
      }
    return n ? sum / n : 0.0;
  };
  double open = colourfulness("/Canvas/LevelPanel1/0"), locked = colourfulness("/Canvas/LevelPanel1/1");
  EXPECT_GT(open, 40) << "level 0 is open and shows its picture";
  EXPECT_LT(locked, open * 0.5) << "level 1 is locked and greyed out";
}

TEST_F(WindowTest, AClickOnASliderMovesItsHandleThere) {
  auto white = [](const unsigned char* p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; };
  auto [x, y] = spot("scenes/menu.json", "/MusicCanvas/MusicPlayer/VolumeSlider", 0.9f, 0.5f);
  auto [mx, my] = spot("scenes/menu.json", "/MusicCanvas/MusicButton", 0.5f, 0.5f);
  // The music player's volume, unfolded from its round button first.
  std::string unfold = " --click " + std::to_string(mx) + "," + std::to_string(my) + "@0.3";
  Image before = shot("--scene 1 --after 1" + unfold);
  Image after = shot("--scene 1 --after 1" + unfold + " --click " + std::to_string(x) + "," + std::to_string(y) + "@0.6");
  ASSERT_TRUE(before.ok() && after.ok());
  EXPECT_FALSE(white(before.at(x, y)));
  EXPECT_TRUE(white(after.at(x, y)));
}

TEST_F(WindowTest, AdsAreDrawnWhileTheNetworkHasThemOnScreen) {
  auto near = [](const unsigned char* p, int r, int g, int b) {
    return std::abs(p[0] - r) < 12 && std::abs(p[1] - g) < 12 && std::abs(p[2] - b) < 12;
  };
  const std::string scn = std::string(TRUCK_SOURCE_DIR) + "/tests/app/window/ads.scn";
  // The menu's top banner: 320x50 units of a 1280-unit screen, top centre.
  Image banner = shot("--after 3.5 " + scn);
  ASSERT_TRUE(banner.ok());
  EXPECT_TRUE(near(banner.at(490, 8), 247, 247, 235));
  EXPECT_FALSE(near(banner.at(490, 70), 247, 247, 235));
  EXPECT_FALSE(near(banner.at(470, 8), 247, 247, 235));
  // Then the interstitial covers the whole window.
  Image full = shot(scn);
  ASSERT_TRUE(full.ok());
  for (auto [x, y] : {std::pair{5, 5}, {640, 650}, {1275, 715}}) EXPECT_TRUE(near(full.at(x, y), 31, 26, 51)) << x << "," << y;
}

TEST_F(WindowTest, ProbeAndOptions) {
  EXPECT_EQ(run("--has-window", gDisplay), 0);
  EXPECT_EQ(run("--has-window", ":59999"), 1);  // no server there
  for (const char* bad : {"--screenshot x.png --click 5", "--screenshot x.png --size 10x10", "--bench-frames 0",
                          "--screenshot x.png --after -1", "--window --frobnicate", "--window --after 3",
                          "--window scenarios/demo.scn", "--window --record /nonexistent/x.scn",
                          "--screenshot x.png --record x.scn", "--window --mirror", "--screenshot x.png --first-frame"}) {
    EXPECT_EQ(run(bad, gDisplay), 2) << bad;
    EXPECT_NE(log().find("truckgame: "), std::string::npos) << bad;
  }
}

// --first-frame says how long each step to the first frame took; the shader programs linked
// on the way are kept with the data, and a kept file that is damaged or made for another
// driver or other shaders is ignored and written anew.
TEST_F(WindowTest, TheFirstFrameIsTimedAndTheLinkedProgramsAreKept) {
  std::string data = (dir_ / "data").string();
  ASSERT_EQ(run("--window --first-frame --data-dir " + data, gDisplay), 0) << log();
  for (const char* phase : {"window and OpenGL context ", "3D renderer (shaders, meshes) ", "first interface pass ",
                            "swap ", "first frame shown "})
    EXPECT_NE(log().find(phase), std::string::npos) << phase << " in\n" << log();
  fs::path mesh = dir_ / "data" / "shaders" / "mesh.glprog";
  if (!fs::exists(mesh)) GTEST_SKIP() << "this driver hands out no program binaries";
  auto bytes = [](const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string kept = bytes(mesh);
  ASSERT_GT(kept.size(), 24u);
  std::string otherKey = kept;
  otherKey[9] = static_cast<char>(otherKey[9] ^ 0x5a);  // the key: another driver or other shaders
  std::string noise(kept.size(), '\x7f');
  for (const std::string& bad : {kept.substr(0, kept.size() / 2), otherKey, noise, std::string()}) {
    std::ofstream(mesh, std::ios::binary | std::ios::trunc) << bad;
    Image img = shot("--scene 2 --level 0 --after 1");
    ASSERT_FALSE(img.px.empty());
    EXPECT_EQ(bytes(mesh), kept) << "a damaged program file of " << bad.size() << " bytes is written anew";
  }
  // Taken as kept: the level is drawn from it.
  Image fromKept = shot("--scene 2 --level 0 --after 1");
  ASSERT_FALSE(fromKept.px.empty());
  const unsigned char* mid = &fromKept.px[(static_cast<size_t>(fromKept.h) * 3 / 4 * fromKept.w + fromKept.w / 2) * 3];
  EXPECT_FALSE(mid[0] == mid[1] && mid[1] == mid[2] && mid[0] < 10) << "the road under the truck is drawn";
}

TEST_F(WindowTest, FocusAndMinimiseDeliverTheApplicationEventsInOrder) {
  setenv("DISPLAY", gDisplay.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Engine::reset();
  Engine& e = Engine::get();
  e.setBuildScenes({{"probe", "probe"}});
  e.setSceneBuilder([](const std::string&, Scene& into) {
    return SceneLoader::loadText(R"({"objects": [{"name": "P", "components": [{"type": "WindowEventProbe"}]}]})",
                                 "probe.json", into);
  });
  ASSERT_EQ(e.loadSceneNow(0), "");
  GameWindow w;
  ASSERT_EQ(w.open(320, 180, false, false), "");
  e.runFrame(1.0 / 60);  // the launch's own focus
  auto window = [&](Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    EXPECT_TRUE(w.handle(ev));
  };
  struct Case {
    std::vector<Uint8> events;
    const char* expected;
  };
  const Case cases[] = {
      {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, "focus- focus+ "},
      {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, "focus- pause+ pause- focus+ "},
      // Focus lost first, then minimised: no second focus event; back in through the focus.
      {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESTORED},
       "focus- pause+ pause- focus+ "},
      {{SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESTORED}, ""},  // already in front
  };
  for (const Case& c : cases) {
    EventProbe::seen.clear();
    for (Uint8 ev : c.events) window(ev);
    EXPECT_EQ(EventProbe::seen, c.expected);
  }
  SDL_Event close{};
  close.type = SDL_QUIT;
  EXPECT_FALSE(w.handle(close));
  e.shutdown();
  Engine::reset();
}

// The settings show the quality that runs: with nothing stored the renderer's choice for the
// device (Medium on the software renderer here, where High's multisampling costs most), then
// whatever is written, however it is written, without the window reading the store again.
TEST_F(WindowTest, TheGraphicsQualityShownIsTheOneThatRuns) {
  setenv("DISPLAY", gDisplay.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  GameWindow w;
  ASSERT_EQ(w.open(320, 180, false, false), "");
  ASSERT_EQ(Store::open((dir_ / "data").string()), "");
  Save::storeOpened();
  EXPECT_EQ(w.graphicsQuality(), 1) << "nothing stored: the device's choice";
  Save::GraphicsQuality.set(0);
  EXPECT_EQ(w.graphicsQuality(), 0);
  PlayerPrefs::SetInt("GraphicsQuality", 2);  // a playtest's store command
  Save::written("GraphicsQuality");
  EXPECT_EQ(w.graphicsQuality(), 2);
  PlayerPrefs::SetInt("GraphicsQuality", 7);  // out of range: the nearest
  Save::written("GraphicsQuality");
  EXPECT_EQ(w.graphicsQuality(), 2);
  Store::close();
  ASSERT_EQ(Store::open((dir_ / "fresh").string()), "");
  Save::storeOpened();
  EXPECT_EQ(w.graphicsQuality(), 1) << "another store, nothing in it";
  Store::close();
}

// Mean brightness (Rec. 709 luma) of a rectangle of a 1280x720 shot.
double luma(const Image& img, int x0, int x1, int y0, int y1) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const unsigned char* p = img.at(x, y);
      sum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
    }
  return n ? sum / n : 0;
}

// Level 0 after the intro, the truck standing at its start; `lines` come before launch.
std::string levelZeroScenario(const std::string& before, const std::string& after = "") {
  return "store int FirstLevelCompleted 1\n" + before + "launch scene 2\nwait 1\n" +
         "press /Levels/Level0/LevelCanvas/SkipButton\nwait 2\n" + after;
}

TEST_F(WindowTest, HeadlightsLightTheRoadAheadAtNight) {
  // A night view from 24 m ahead of the parked truck, looking back at it: the road 10 m in
  // front of the truck lies in the middle of the lower half of the picture.
  const std::string night = "store int SkyboxIndex 0\npreset PlayerCamera.distance -24\npreset PlayerCamera.height 3\n";
  std::string brighter;
  for (int i = 0; i < 10; ++i) brighter += "key tap UpArrow\nstep 2\n";  // 1.0 up to the maximum, 2.0
  struct Case { const char* name; std::string scenario; } cases[] = {
      {"on", levelZeroScenario(night)},
      {"off", levelZeroScenario(night + "preset Light.intensity 0\n")},
      {"brighter", levelZeroScenario(night, brighter)},
  };
  double road[3];
  for (int i = 0; i < 3; ++i) {
    Image img = shotOf(cases[i].scenario);
    ASSERT_TRUE(img.ok()) << cases[i].name;
    road[i] = luma(img, 680, 760, 515, 550);  // right of the centre line, 10 m ahead
  }
  EXPECT_GE(road[0], 3 * road[1]) << "headlights on " << road[0] << ", off " << road[1];
  EXPECT_GT(road[2], road[0] * 1.15) << "the intensity keys brighten the beam: " << road[2] << " vs " << road[0];
}

TEST_F(WindowTest, TheDeadEndShinesBackUnderTheHeadlightsAtNight) {
  // Level 0 at night, the truck 25 m before the barrier across the yard road: the barrier's
  // red and white band lies just above the middle of the picture, over the objective line.
  const std::string night = "store int SkyboxIndex 0\n";
  const std::string near = "teleport GameManager.CARS_ALL[0] 0 24.35 -2420\nwait 1.5\n";
  double band[2], road = 0;
  for (int i = 0; i < 2; ++i) {
    Image img = shotOf(levelZeroScenario(night + (i ? "preset Light.intensity 0\n" : ""), near));
    ASSERT_TRUE(img.ok());
    band[i] = luma(img, 440, 840, 268, 276);
    if (i == 0) road = luma(img, 440, 840, 300, 320);  // the road between the truck and the barrier
  }
  EXPECT_GE(band[0], 3 * band[1]) << "headlights on " << band[0] << ", off " << band[1];
  EXPECT_GT(band[0], 2 * road) << "the barrier " << band[0] << " outshines the lit road " << road;
}

TEST_F(WindowTest, TheTruckCastsAShadowOnTheRoad) {
  // By day from the chase view: the sun stands ahead and to the left, so the truck's shadow
  // falls on the road behind it, towards the camera; the road to its left is in the sun.
  Image img = shotOf(levelZeroScenario("store int SkyboxIndex 1\n"));
  ASSERT_TRUE(img.ok());
  double shade = luma(img, 600, 700, 545, 590), sun = luma(img, 400, 480, 550, 590);
  EXPECT_LT(shade, sun * 0.75) << "behind the truck " << shade << ", beside it " << sun;
}

// Where bright red lies in the rear-view mirror's glass: the share of the glass that is
// red, and the share of that in its left half.
struct RedInGlass {
  double share = 0, left = 0;
  int colours = 0;  // distinct colours seen in the glass
};
RedInGlass redInMirror(const Image& img) {
  auto [x0, y0] = widgetSpot("scenes/gameplay.json", "/Canvas/HUD/BackMirror", 0.05f, 0.2f);
  auto [x1, y1] = widgetSpot("scenes/gameplay.json", "/Canvas/HUD/BackMirror", 0.95f, 0.8f);
  int red = 0, redLeft = 0, n = 0;
  std::set<int> colours;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const unsigned char* p = img.at(x, y);
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      if (p[0] > 120 && p[1] < p[0] * 0.45 && p[2] < p[0] * 0.45) {
        ++red;
        if (x < (x0 + x1) / 2) ++redLeft;
      }
    }
  return {n ? double(red) / n : 0, red ? double(redLeft) / red : 0, static_cast<int>(colours.size())};
}

TEST_F(WindowTest, TheMirrorShowsWhatIsBehindTheTruckMirroredLeftToRight) {
  // The truck stands at level 0's start heading along -z; the red car is put 25 m behind
  // it and 4 m to its left (+x), out of the chase view. A mirror shows the truck's left on
  // its left; the same eye unmirrored shows it on the right.
  const std::string car = "teleport /Levels/Level0/Ambient/Car2 4 24 -2275\nstep 2\n";
  const std::string mirror = "press /Canvas/HUD/Dashboard/Mirror\n";
  struct Case {
    const char* name;
    std::string before, after;
    bool red;     // the car shows in the glass
    bool onLeft;  // in its left half
  } cases[] = {
      {"closed", "preset MovingPath.speed 0\n", car, false, false},
      {"empty road", "preset MovingPath.speed 0\n", mirror + "step 2\n", false, false},
      {"car behind", "preset MovingPath.speed 0\n", mirror + car, true, true},
      {"unmirrored", "preset MovingPath.speed 0\npreset RearView.mirrored false\n", mirror + car, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image img = shotOf(levelZeroScenario("store int SkyboxIndex 1\n" + c.before, c.after));
    ASSERT_TRUE(img.ok());
    RedInGlass g = redInMirror(img);
    if (c.after.find(mirror) != std::string::npos) {
      EXPECT_GT(g.colours, 40) << "the glass shows the scene (sky, road, fields), not a flat panel";
    }
    if (!c.red) {
      EXPECT_LT(g.share, 0.002) << "no red car in the glass";
      continue;
    }
    EXPECT_GT(g.share, 0.003) << "the car behind shows in the glass";
    if (c.onLeft) {
      EXPECT_GT(g.left, 0.9) << "on the left, as in a mirror";
    } else {
      EXPECT_LT(g.left, 0.1) << "on the right without the mirroring";
    }
  }
}

TEST_F(WindowTest, TheMirrorIsDrawnInItsTurnUnderWhatComesAfterIt) {
  // The pause panel comes after the HUD in the canvas: its dimming covers the mirror's view
  // as it covers the rest (a view drawn after all widgets would stay bright).
  auto [x0, y0] = widgetSpot("scenes/gameplay.json", "/Canvas/HUD/BackMirror", 0.1f, 0.55f);
  auto [x1, y1] = widgetSpot("scenes/gameplay.json", "/Canvas/HUD/BackMirror", 0.4f, 0.8f);  // below the title
  double glass[2];
  for (int paused = 0; paused < 2; ++paused) {
    std::string after = "press /Canvas/HUD/Dashboard/Mirror\nstep 2\n";
    if (paused) after += "press /Canvas/HUD/PauseButton\nstep 2\n";
    Image img = shotOf(levelZeroScenario("store int SkyboxIndex 1\n", after));
    ASSERT_TRUE(img.ok());
    glass[paused] = luma(img, x0, x1, y0, y1);
  }
  EXPECT_LT(glass[1], glass[0] * 0.6) << "open " << glass[0] << ", under the pause panel " << glass[1];
}

// The desktop's own keys: Escape goes back one panel or pauses, F11 and Alt+Enter make the
// window fill the screen and back, and a key the player rebound drives the truck.
class DesktopKeysTest : public WindowTest {
 protected:
  // Writes store keys into the data directory the next shots use.
  void seed(const std::vector<std::pair<std::string, int>>& keys) {
    ASSERT_EQ(Store::open((dir_ / "data").string()), "");
    for (auto& [k, v] : keys) PlayerPrefs::SetInt(k, v);
    PlayerPrefs::Save();
    Store::close();
  }
  // The level's skip button, pressed at 0.5 s (the intro hands the truck over).
  std::string skip(int width = 1280) {
    auto [x, y] = spot("scenes/gameplay.json", "/Levels/Level0/LevelCanvas/SkipButton", 0.5f);
    float k = width / 1280.0f;  // spot() measures in a 1280x720 window
    return " --click " + std::to_string(static_cast<int>(x * k)) + "," + std::to_string(static_cast<int>(y * k)) + "@0.5";
  }
  float speed() const {  // what the last shot said of the truck
    std::string out = log();
    size_t at = out.find("the truck drives at ");
    return at == std::string::npos ? -1 : std::stof(out.substr(at + 20));
  }
};

TEST_F(DesktopKeysTest, EscapeGoesBackOnePanelInTheMenuAndPausesALevel) {
  seed({{"FirstLevelCompleted", 1}});
  auto at = [](std::pair<int, int> p) { return std::to_string(p.first) + "," + std::to_string(p.second); };
  std::string toModes = " --click " + at(spot("scenes/menu.json", "/Canvas/OpeningPanel/StartButton", 0.5f)) + "@0.3" +
                        " --click " + at(spot("scenes/menu.json", "/Canvas/MainMenu/PlayButton", 0.5f)) + "@0.8";
  auto [px, py] = spot("scenes/menu.json", "/Canvas/MainMenu/PlayButton");
  Image modes = shot("--scene 1 --after 1.5" + toModes);
  Image back = shot("--scene 1 --after 1.5" + toModes + " --key Escape@1.1");
  ASSERT_TRUE(modes.ok() && back.ok());
  EXPECT_FALSE(orange(modes.at(px, py))) << "the mode choice covers the main menu";
  EXPECT_TRUE(orange(back.at(px, py))) << "Escape went back to the main menu";

  auto [rx, ry] = spot("scenes/gameplay.json", "/Canvas/PausePanel/Resume");
  Image paused = shot("--scene 2 --after 2" + skip() + " --key Escape@1.5");
  ASSERT_TRUE(paused.ok());
  EXPECT_TRUE(orange(paused.at(rx, ry))) << "Escape paused the level: its Resume button shows";
  // A first-time player has the driving hint up: Escape and the Pause button still pause.
  seed({{"FirstLevelCompleted", 0}});
  auto [bx, by] = spot("scenes/gameplay.json", "/Canvas/HUD/PauseButton", 0.5f);
  std::string pauseClick = " --click " + std::to_string(bx) + "," + std::to_string(by) + "@1.5";
  for (const std::string& how : {std::string(" --key Escape@1.5"), pauseClick}) {
    Image withHint = shot("--scene 2 --after 2" + skip() + how);
    ASSERT_TRUE(withHint.ok());
    EXPECT_TRUE(orange(withHint.at(rx, ry))) << how << " paused the level under the hint";
  }
  Image resumed = shot("--scene 2 --after 2.5" + skip() + " --key Escape@1.5 --key Escape@2");
  ASSERT_TRUE(resumed.ok());
  EXPECT_FALSE(orange(resumed.at(rx, ry))) << "a second Escape resumed it";
}

TEST_F(DesktopKeysTest, F11AndAltEnterToggleFullScreenAndItIsRemembered) {
  struct Case {
    const char* keys;
    int width;  // of the frame: the 1280x720 screen when full, else the window's 960
  };
  const Case cases[] = {
      {"", 960},
      {" --key F11@0.5", 1280},
      {" --key Alt+Return@0.5", 1280},
      {" --key F11@0.5 --key F11@1", 960},
  };
  for (const Case& c : cases) {
    Image img = shot(std::string("--size 960x540 --scene 1 --after 1.5") + c.keys);
    ASSERT_TRUE(img.ok()) << c.keys;
    EXPECT_EQ(img.w, c.width) << c.keys;
  }
  // The choice is saved with the player's settings.
  ASSERT_EQ(Store::open((dir_ / "data").string()), "");
  EXPECT_EQ(PlayerPrefs::GetInt("Desktop.Fullscreen", -1), 0) << "the last case left full screen";
  Store::close();
}

// The interface size, chosen on the settings section's slider, is saved and used by the
// next start: the menu's widgets are drawn smaller, nearer the centre they are anchored to.
TEST_F(DesktopKeysTest, TheInterfaceSizeChosenInTheSettingsIsSavedAndUsedAfterARestart) {
  seed({{"FirstLevelCompleted", 1}});
  auto at = [](std::pair<int, int> p, const char* when) {
    return " --click " + std::to_string(p.first) + "," + std::to_string(p.second) + "@" + when;
  };
  // The slider's row in the section: below the heading, full screen and vertical sync
  // rows, 186 canvas units from the section's top (the section's own spacing); its left end
  // (the smallest size) a little right of the section's middle.
  auto [sx, top] = spot("scenes/menu.json", "/Canvas/SettingsPanel/DesktopSection", 0.53f, 0);
  std::pair<int, int> slider{sx, top + static_cast<int>(186 * 720 / 1080.0f)};
  shot("--scene 1 --after 2" + at(spot("scenes/menu.json", "/Canvas/OpeningPanel/StartButton", 0.5f), "0.3") +
       at(spot("scenes/menu.json", "/Canvas/MainMenu/SettingsButton", 0.5f), "0.8") + at(slider, "1.3"));
  ASSERT_EQ(Store::open((dir_ / "data").string()), "");
  EXPECT_EQ(PlayerPrefs::GetInt("Desktop.Scale", -1), 70) << "the slider's smallest step was saved\n" << log();
  Store::close();

  Image menu = shot("--scene 1 --after 1" +
                    at(widgetSpot("scenes/menu.json", "/Canvas/OpeningPanel/StartButton", 0.5f, 0.5f, 0.7f), "0.3"));
  ASSERT_TRUE(menu.ok());
  auto [x70, y70] = widgetSpot("scenes/menu.json", "/Canvas/MainMenu/ExitButton", 0.1f, 0.5f, 0.7f);
  auto [x100, y100] = widgetSpot("scenes/menu.json", "/Canvas/MainMenu/ExitButton", 0.1f, 0.5f, 1.0f);
  EXPECT_TRUE(orange(menu.at(x70, y70))) << "the exit button stands at its 70% place";
  EXPECT_FALSE(orange(menu.at(x100, y100))) << "and no longer at its 100% place";
}

TEST_F(DesktopKeysTest, AReboundKeyDrivesTheTruckAndTheOldOneNoLonger) {
  seed({{"FirstLevelCompleted", 1}});
  shot("--size 640x360 --scene 2 --after 3" + skip(640) + " --key W@1-3");
  EXPECT_GT(speed(), 5) << "W accelerates by default\n" << log();
  seed({{"FirstLevelCompleted", 1}, {"Desktop.Key.Accelerate", SDL_SCANCODE_I}});
  shot("--size 640x360 --scene 2 --after 3" + skip(640) + " --key I@1-3");
  EXPECT_GT(speed(), 5) << "I accelerates once bound to it\n" << log();
  shot("--size 640x360 --scene 2 --after 3" + skip(640) + " --key W@1-3");
  EXPECT_LT(speed(), 2) << "W no longer does\n" << log();
}

}  // namespace
