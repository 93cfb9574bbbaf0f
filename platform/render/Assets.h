#pragma once
// Named art the scenes refer to: textures, sprites, materials and meshes. Code (the art
// generators, tests) registers what it makes; what is not registered is looked up in content:
//   textures   content/textures/NAME.png (or .jpg)
//   sprites    "ATLAS/NAME" from content/sprites/ATLAS.json
//              {"texture": "ui_atlas", "sprites": {"btn": {"rect": [x, y, w, h], "pivot": [0.5, 0.5],
//               "border": [l, b, r, t]}}} (rect from the lower-left corner); or a texture's name
//              for the whole picture
//   materials  content/materials/NAME.json (see Material::FromJson)
//   meshes     the built-in primitives "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"
// A texture, sprite or material that cannot be found is logged once by name and stands in as the
// magenta placeholder.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace gs {

class Texture2D;
class Sprite;
class Material;
class Mesh;

class Assets {
public:
    static std::shared_ptr<Texture2D> texture(std::string_view name);
    static std::shared_ptr<Sprite> sprite(std::string_view name);
    static std::shared_ptr<Material> material(std::string_view name);
    static std::shared_ptr<Mesh> mesh(std::string_view name); // null when unknown

    static void registerTexture(const std::string& name, std::shared_ptr<Texture2D> t);
    static void registerSprite(const std::string& name, std::shared_ptr<Sprite> s);
    static void registerMaterial(const std::string& name, std::shared_ptr<Material> m);
    static void registerMesh(const std::string& name, std::shared_ptr<Mesh> m);

    // Called for names that are neither registered nor in content, before giving up; the art
    // generators install one so that art is made when a scene first asks for it.
    using Generator = std::function<bool(std::string_view kind, std::string_view name)>;
    static void setGenerator(Generator g);

    // Forgets what only this store still holds and can make again (pictures and materials of
    // content, atlas sprites, what the generator made), so a scene that is gone takes its art
    // with it. What code registered stays. Returns how many entries went.
    static int unloadUnused();

    // Forgets everything registered and loaded (tests).
    static void clear();
};

} // namespace gs
