#pragma once
// Built-in meshes for fixtures and placeholder art, sized as the big engines' primitives:
// a 1 m cube, a sphere of diameter 1, a capsule 2 m tall and 1 m wide, a cylinder 2 m tall
// and 1 m wide, a 10 x 10 m plane facing up, a 1 x 1 m quad facing -Z (towards a camera that
// looks along +Z).

#include <memory>
#include <string>

namespace gs {

class Mesh;
class GameObject;

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Primitives {
public:
    static std::shared_ptr<Mesh> Cube();
    static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> Capsule(int segments = 24, int rings = 8);
    static std::shared_ptr<Mesh> Cylinder(int segments = 24);
    static std::shared_ptr<Mesh> Plane(int divisions = 10);
    static std::shared_ptr<Mesh> Quad();
    static std::shared_ptr<Mesh> Get(PrimitiveType type);

    // An object with a MeshFilter and a MeshRenderer (default material) showing the primitive.
    static GameObject* CreatePrimitive(PrimitiveType type, std::string name = {});
};

} // namespace gs
