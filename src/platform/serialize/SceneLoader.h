#pragma once
// Scene files: JSON, loaded with every object created first, then every field set (so
// references can point anywhere in the file), then the creation hooks. A bad file is
// refused whole with one message naming the file, the JSON path and what was expected.
//
// {
//   "assets": {"materials": [{"name": "DaySky", "color": [r,g,b]}],
//              "clips": [{"name": "horn", "length": 1.2},
//                        {"name": "Track1", "length": 6, "synth": 3}]},   (music made in code from a seed)
//   "sky": "NightSky",
//   "include": ["scenes/menu.audio.json"],   (further roots from scene part files; one
//                                             load, so references cross files freely)
//   "objects": [
//     {"name": "Canvas", "tag": "Untagged", "active": true,
//      "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z],
//      "rect": {"anchorMin": [x,y], "anchorMax": [x,y], "pivot": [x,y], "size": [w,h], "position": [x,y]},
//      "components": [{"type": "Button", "onClick": [{"target": "/Menu", "method": "MenuFunction", "arg": "Play"}]}],
//      "children": [ ... ],
//      "prefab": "prefabs/truck.json"   (optional: the object's content comes from that file;
//                                        keys given here override the prefab root's)
//     }]
// }
// References: "/Root/Child" for an object, the same path for a component of the field's
// type, "/Root/Child:Type" to name the type; assets by name.
#include <string>

#include "platform/core/Scene.h"

class SceneLoader {
 public:
  // Loads a scene file into `into` (objects not yet live). Returns "" or the error.
  [[nodiscard]] static std::string loadFile(const std::string& file, Scene& into);
  [[nodiscard]] static std::string loadText(const std::string& text, const std::string& fileName, Scene& into);
  // Where relative scene and prefab paths are looked up (the project's source folder).
  static void setBaseDir(const std::string& dir);
  static const std::string& baseDir();
};
