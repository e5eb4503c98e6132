// Models from hostile files: each count, offset and index that would read or write past a
// buffer, each reference out of range, each path out of the assets folder is refused with
// what is wrong, quickly, and nothing of the model is kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/render/ModelFile.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Packs three bytes into 24 bits and writes them as four digits of 6 bits, highest first. The
// input has (size * 4 + 2) / 3 real digits and the rest is '='. The triangle's 104 bytes give 418
// / 3 = 139 digits and one '='.
std::string base64(const std::string& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    // The cast to an unsigned byte matters: where char is signed, a byte such as the 0x80 in 1.0f
    // would be extended with ones and spoil the digits of its neighbours.
    uint32_t v = static_cast<uint8_t>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<uint8_t>(in[i + 1]) << 8;
    if (i + 2 < in.size()) v |= static_cast<uint8_t>(in[i + 2]);
    for (int j = 0; j < 4; ++j) out += i * 4 / 3 + j < (in.size() * 4 + 2) / 3 ? k[(v >> (18 - 6 * j)) & 63] : '=';
  }
  return out;
}

// One triangle: positions, normals, uvs (3 each) and three 16-bit indices in one buffer.
std::string triangleBytes() {
  const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, nor[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1}, uv[6] = {0, 0, 1, 0, 0, 1};
  const uint16_t idx[4] = {0, 1, 2, 0};  // the last one pads to 4 bytes
  std::string b;
  // The order of these four appends fixes the offsets that triangle() writes into its views: 0,
  // 36, 72 and 96, with 104 bytes in all.
  b.append(reinterpret_cast<const char*>(pos), sizeof pos);
  b.append(reinterpret_cast<const char*>(nor), sizeof nor);
  b.append(reinterpret_cast<const char*>(uv), sizeof uv);
  b.append(reinterpret_cast<const char*>(idx), sizeof idx);
  return b;
}

// A complete glTF model that the reader accepts, for the tests to break in one place at a time.
// The scene leads to node 0, its mesh, the four accessors, the view with the same number as each
// accessor, and the one buffer, which is embedded as base64 so that no second file is needed.
json triangle() {
  std::string bytes = triangleBytes();
  auto view = [](size_t offset, size_t length) { return json{{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}}; };
  // The component types are glTF's: 5126 is a float, 5123 an unsigned 16-bit integer, and 5125,
  // used by the cases below, an unsigned 32-bit one.
  auto acc = [](int v, int type, const char* kind, size_t count) {
    return json{{"bufferView", v}, {"componentType", type}, {"type", kind}, {"count", count}};
  };
  // The views are as long as their elements: 3 * 12, 3 * 12, 3 * 8 and 3 * 2 bytes. The last ends
  // at 102, leaving the padding outside. Mind the braces: nlohmann::json makes an object of a list
  // of pairs that start with a string, and the extra pair around it makes an array holding that
  // object.
  return json{
      {"asset", {{"version", "2.0"}}},
      {"scene", 0},
      {"scenes", {{{"nodes", {0}}}}},
      {"nodes", {{{"mesh", 0}}}},
      {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}}}, {"indices", 3}}}}}}},
      {"accessors", {acc(0, 5126, "VEC3", 3), acc(1, 5126, "VEC3", 3), acc(2, 5126, "VEC2", 3), acc(3, 5123, "SCALAR", 3)}},
      {"bufferViews", {view(0, 36), view(36, 36), view(72, 24), view(96, 6)}},
      {"buffers", {{{"byteLength", bytes.size()}, {"uri", "data:application/octet-stream;base64," + base64(bytes)}}}},
  };
}

class ModelFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/modelfile-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    top_ = tmpl;
    // The assets folder is one level down, so a test can put files outside it that still go away
    // with top_.
    assets_ = top_ / "assets";
    fs::create_directories(assets_ / "models");
  }
  void TearDown() override { fs::remove_all(top_); }

  void write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the reader opens it. An existing file is replaced.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // The file is named relative to the assets folder. The result is empty on success, otherwise it
  // says what is wrong.
  std::string read(const std::string& file, std::vector<ModelPart>& parts) {
    return model_file::read(assets_.string(), file, parts);
  }
  fs::path top_, assets_;
};

TEST_F(ModelFileTest, AWholeTriangleIsReadInTheGamesAxes) {
  write(assets_ / "models/t.gltf", triangle().dump());
  std::vector<ModelPart> parts;
  ASSERT_EQ(read("models/t.gltf", parts), "");
  ASSERT_EQ(parts.size(), 1u);
  const MeshData& d = parts[0].mesh;
  ASSERT_EQ(d.positions.size(), 3u);
  EXPECT_FLOAT_EQ(d.positions[1].x, -1);  // x mirrored
  // Mirroring a single axis turns a triangle's front into its back; swapping the last two indices
  // turns it round again.
  EXPECT_EQ(d.indices, (std::vector<uint32_t>{0, 2, 1}));  // and the winding turned round
  EXPECT_EQ(d.uvs.size(), 3u);
}

// Each case breaks the triangle one way; the reader must say so, and keep nothing.
TEST_F(ModelFileTest, EveryCountOffsetAndReferenceIsCheckedBeforeACopy) {
  // This is 2^64 - 16. Adding the view's 36 bytes wraps round to 20, which looks as if it fits
  // both the 36-byte view and the 104-byte buffer, so a bound that adds before it compares would
  // let it pass.
  const uint64_t nearTop = UINT64_MAX - 15;
  // Some numbers behind the cases: a view of 200 bytes at offset 96 would end at 296 of 104, a
  // stride of 4 is less than the 12 bytes of a position, and a scale of 1e39 fits a double but is
  // beyond the largest float, about 3.4e38.
  struct Case {
    const char* name;
    std::function<void(json&)> breakIt;
    const char* message;
  } cases[] = {
      // count * 12 wraps to 8 in 64 bits: the old bound passed and the copy wrote past the vector.
      {"count-that-wraps", [](json& m) { m["accessors"][0]["count"] = 6148914691236517206ull; },
       "POSITION holds 6148914691236517206 elements, more than its buffer view's 36 bytes"},
      {"uvs-shorter-than-positions", [](json& m) { m["accessors"][2]["count"] = 2; },
       "TEXCOORD_0 holds 2 elements for 3 positions"},
      {"normals-shorter-than-positions", [](json& m) { m["accessors"][1]["count"] = 2; },
       "NORMAL holds 2 elements for 3 positions"},
      {"accessor-offset-near-2^64", [&](json& m) { m["accessors"][0]["byteOffset"] = nearTop; },
       "POSITION holds 3 elements, more than its buffer view's 36 bytes"},
      {"view-offset-near-2^64", [&](json& m) { m["bufferViews"][0]["byteOffset"] = nearTop; },
       "POSITION has a buffer view past the end of its 104-byte buffer"},
      {"view-past-its-buffer", [](json& m) { m["bufferViews"][3]["byteLength"] = 200; },
       "indices has a buffer view past the end of its 104-byte buffer"},
      {"view-of-a-missing-buffer", [](json& m) { m["bufferViews"][1]["buffer"] = 7; },
       "NORMAL has a buffer view naming buffer 7 of 1"},
      {"missing-view", [](json& m) { m["accessors"][0]["bufferView"] = 9; }, "POSITION names buffer view 9 of 4"},
      {"stride-below-the-element", [](json& m) { m["bufferViews"][0]["byteStride"] = 4; },
       "POSITION has a byte stride of 4"},
      // 2^62 + 1 indices once reached a resize and aborted on length_error.
      {"index-count-2^62+1", [](json& m) { m["accessors"][3]["count"] = (1ull << 62) + 1; },
       "indices holds 4611686018427387905 elements, more than its buffer view's 6 bytes"},
      // The normals read as 32-bit indices: 1.0f is 1065353216.
      {"index-past-the-vertices", [](json& m) { m["accessors"][3] = {{"bufferView", 1}, {"componentType", 5125}, {"type", "SCALAR"}, {"count", 3}}; },
       "indices holds index 1065353216 of 3 vertices"},
      {"signed-indices", [](json& m) { m["accessors"][3]["componentType"] = 5122; }, "indices is not of unsigned integers"},
      {"broken-triangle", [](json& m) { m["accessors"][3]["count"] = 2; }, "indices holds 2 indices, not whole triangles"},
      {"integer-positions", [](json& m) { m["accessors"][0]["componentType"] = 5125; },
       "POSITION is not of 3-component floats"},
      {"node-out-of-range", [](json& m) { m["scenes"][0]["nodes"] = {5}; }, "a reference to node 5 of 1"},
      {"node-cycle", [](json& m) { m["nodes"][0]["children"] = {0}; }, "nodes nested deeper than 32 levels"},
      {"infinite-transform", [](json& m) { m["nodes"][0]["scale"] = {1e39, 1, 1}; },
       "a node transform that moves a vertex out of range"},
  };
  for (auto& c : cases) {
    // A new triangle for each case, so that one break never hides behind another.
    json m = triangle();
    c.breakIt(m);
    write(assets_ / "models/t.gltf", m.dump());
    std::vector<ModelPart> parts;
    std::string err = read("models/t.gltf", parts);
    // Looks for the message inside the error, since the reader may put text around it. The last
    // check matters as much: a part left behind by a failed read could still be drawn.
    EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": got \"" << err << "\"";
    EXPECT_TRUE(parts.empty()) << c.name;
  }
}

// A node listed 100,000 times, with a child of its own, once took minutes; the walk stops
// at its bound.
TEST_F(ModelFileTest, AHundredThousandNodeReferencesAreRefusedQuickly) {
  json m = triangle();
  // Node 0 has node 1 as its child, so each of the 100,000 entries leads to two visits. Neither
  // node has a mesh, so the limit has to count references and not what they draw.
  m["nodes"] = {{{"children", {1}}}, {{"name", "leaf"}}};
  m["scenes"][0]["nodes"] = std::vector<int>(100000, 0);
  write(assets_ / "models/t.gltf", m.dump());
  std::vector<ModelPart> parts;
  // The clock starts after the file is written, so only the read is timed. A steady clock does not
  // jump when the system time is set.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(read("models/t.gltf", parts), "more than 10000 node references");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// The model and every buffer it names must be regular files inside the assets folder.
TEST_F(ModelFileTest, ModelsAndBuffersStayInTheAssetsFolder) {
  // The file outside holds the same valid bytes as the one inside, so a reader that followed the
  // path would succeed; a refusal can only come from the path.
  write(top_ / "secret.bin", triangleBytes());
  write(assets_ / "models/tri.bin", triangleBytes());
  fs::create_symlink(top_ / "secret.bin", assets_ / "models/link.bin");
  // Opening a pipe for reading normally waits for a writer, and there is none here. A reader that
  // opened it that way before checking the file's kind would hang the test.
  ASSERT_EQ(mkfifo((assets_ / "models/fifo.gltf").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((assets_ / "models/fifo.bin").c_str(), 0600), 0);
  auto withBuffer = [](const std::string& uri) {
    json m = triangle();
    m["buffers"][0]["uri"] = uri;
    return m.dump();
  };
  write(assets_ / "models/own.gltf", withBuffer("tri.bin"));
  write(assets_ / "models/up.gltf", withBuffer("../../secret.bin"));
  // %2e is an encoded dot. The expected message shows the decoded path, so the check has to come
  // after decoding.
  write(assets_ / "models/encoded.gltf", withBuffer("%2e%2e/%2e%2e/secret.bin"));
  write(assets_ / "models/absolute.gltf", withBuffer((top_ / "secret.bin").string()));
  // The name itself is harmless; the link has to be followed to see where it leads.
  write(assets_ / "models/linked.gltf", withBuffer("link.bin"));
  write(assets_ / "models/fifo-buffer.gltf", withBuffer("fifo.bin"));
  // This model carries its own buffer and is valid, so its place is the only thing wrong with it.
  write(top_ / "outside.gltf", triangle().dump());
  struct Case {
    std::string file, message;
  } cases[] = {
      {"models/up.gltf", "buffer '../../secret.bin' steps up out of its folder with '..'"},
      {"models/encoded.gltf", "buffer '../../secret.bin' steps up out of its folder with '..'"},
      {"models/absolute.gltf", "buffer '" + (top_ / "secret.bin").string() + "' is an absolute path"},
      {"models/linked.gltf", "buffer 'link.bin' leads out of its folder through a link"},
      {"models/fifo-buffer.gltf", "buffer file is not a regular file"},
      {"../outside.gltf", "'../outside.gltf' steps up out of its folder with '..'"},
      {(top_ / "outside.gltf").string(), "'" + (top_ / "outside.gltf").string() + "' is an absolute path"},
      {"models/fifo.gltf", "the file is not a regular file"},
      {"models/missing.gltf", "the file cannot be read: No such file or directory"},
  };
  for (auto& c : cases) {
    std::vector<ModelPart> parts;
    // Compared whole, unlike the cases above, so the wording and the path shown are fixed too.
    EXPECT_EQ(read(c.file, parts), c.message) << c.file;
    EXPECT_TRUE(parts.empty()) << c.file;
  }
  std::vector<ModelPart> parts;
  // The buffer's name is taken from the model's folder, models, and not from the assets folder.
  // This read also shows that the refusals above are not simply refusing every separate buffer
  // file.
  EXPECT_EQ(read("models/own.gltf", parts), "") << "a buffer beside its model is read";
  EXPECT_EQ(parts.size(), 1u);
}

// Every model the game ships passes the reader's checks.
TEST_F(ModelFileTest, TheGamesOwnModelsAreRead) {
  // This counter hides the fixture's read(), which would look in the temporary folder anyway; the
  // loop calls model_file::read on the real assets.
  int read = 0;
  for (auto& e : fs::directory_iterator(fs::path(TRUCK_SOURCE_DIR) / "assets/models")) {
    std::vector<ModelPart> parts;
    // TRUCK_SOURCE_DIR has to be a string literal, as it is joined to "/assets" by standing next
    // to it. Each entry of the folder is read as a model, so a file of another kind placed there
    // would fail the test.
    EXPECT_EQ(model_file::read(TRUCK_SOURCE_DIR "/assets", "models/" + e.path().filename().string(), parts), "")
        << e.path();
    EXPECT_FALSE(parts.empty()) << e.path();
    ++read;
  }
  // Guards against passing on an empty folder, where the loop would check nothing.
  EXPECT_GT(read, 10);
}

}  // namespace
