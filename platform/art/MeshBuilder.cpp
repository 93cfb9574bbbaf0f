/*
 * Builds triangle meshes from simple shapes: boxes, lathed profiles, lofted tubes and deformed
 * spheres. A shape adds entries to parallel arrays of position, normal, uv, colour and bone
 * weight, then joins them by index into the triangle list of the current submesh. Positions and
 * normals pass through the top of the transform stack as they are stored, so the transform,
 * colour, weight and submesh must be set before the shape they are for. Shapes hand their
 * triangles to triangle(), which winds them to agree with the stored normals. build() turns the
 * arrays into a Mesh, while append() and collect() merge them into another builder or plain
 * arrays.
 */
#include "platform/art/MeshBuilder.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <utility>

#include "platform/core/Codec.h"

namespace gs::art {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// The state moves on by a fixed step and only the copy is scrambled, so the sequence depends on
// nothing but the starting state.
std::uint32_t Rng::next() {
    // splitmix64
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Keeps bits 16 to 47 of the mixed value.
    return std::uint32_t((z ^ (z >> 31)) >> 16);
}

std::uint64_t hashName(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    // The bytes are read as unsigned, so characters above 127 hash the same whether or not char is
    // signed on the platform.
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

glm::quat euler(const glm::vec3& deg) { return codec::eulerToQuat(deg); }

// The product is translate * rotate * scale: a point is scaled first, then rotated, then moved, so
// t is not affected by the scale.
glm::mat4 trs(const glm::vec3& t, const glm::vec3& e, const glm::vec3& s) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(euler(e));
    return glm::scale(m, s);
}

MeshBuilder::MeshBuilder() : tris_(1) {}

void MeshBuilder::submesh(int index) {
    // The list only grows. Skipping ahead, say from 0 to 3, leaves submeshes 1 and 2 present but
    // empty, and going back to a lower index continues its list.
    if (index >= int(tris_.size())) tris_.resize(index + 1);
    current_ = index;
}

// Each entry already holds the product of all those below it, so the top alone is enough to
// transform a point. The new matrix acts first, inside its parent's space.
void MeshBuilder::push(const glm::mat4& m) { stack_.push_back(stack_.empty() ? m : stack_.back() * m); }
void MeshBuilder::pop() {
    if (!stack_.empty()) stack_.pop_back();
}

glm::vec3 MeshBuilder::xf(const glm::vec3& p) const { return stack_.empty() ? p : glm::vec3(stack_.back() * glm::vec4(p, 1.0f)); }
glm::vec3 MeshBuilder::xn(const glm::vec3& n) const {
    if (stack_.empty()) return n;
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale. With a
    // scale of (2, 1, 1) the slope normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
    glm::vec3 r = glm::mat3(glm::inverseTranspose(glm::mat3(stack_.back()))) * n;
    float l = glm::length(r);
    return l > 1e-8f ? r / l : n;
}

int MeshBuilder::vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) { return vertex(p, n, uv, color_, weight_); }

// The five arrays must grow together, since one index addresses them all. The returned index
// counts from the start of the whole builder, not of the submesh.
int MeshBuilder::vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv, const glm::vec4& c, const BoneWeight& w) {
    pos_.push_back(xf(p));
    nrm_.push_back(xn(n));
    uv_.push_back(uv);
    col_.push_back(c);
    bw_.push_back(w);
    return int(pos_.size()) - 1;
}

void MeshBuilder::triangle(int a, int b, int c) {
    // Smooth shapes are wound to face their vertex normals, whatever order the shape code
    // walked its rings in.
    glm::vec3 g = glm::cross(pos_[size_t(b)] - pos_[size_t(a)], pos_[size_t(c)] - pos_[size_t(a)]);
    // Both the cross product and the normals are in transformed space, so a mirroring transform,
    // which reverses the winding, is put right here too. A triangle without area gives 0 and keeps
    // its order.
    glm::vec3 n = nrm_[size_t(a)] + nrm_[size_t(b)] + nrm_[size_t(c)];
    if (glm::dot(g, n) < 0.0f) std::swap(b, c);
    auto& t = tris_[current_];
    t.push_back(std::uint32_t(a));
    t.push_back(std::uint32_t(b));
    t.push_back(std::uint32_t(c));
}

// Split along the diagonal a-c. Each half is wound on its own, so the corners only have to go
// round the outline in order.
void MeshBuilder::quad(int a, int b, int c, int d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

// The corner order decides the facing: the normal is cross(b - a, c - a). The four vertices are
// new on each call, which keeps edges between faces hard. V runs from a to b and U from b to c.
void MeshBuilder::face(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec2& uvSize) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float l = glm::length(n);
    n = l > 1e-9f ? n / l : glm::vec3(0, 1, 0);
    int i0 = vertex(a, n, {0, 0});
    int i1 = vertex(b, n, {0, uvSize.y});
    int i2 = vertex(c, n, {uvSize.x, uvSize.y});
    int i3 = vertex(d, n, {uvSize.x, 0});
    quad(i0, i1, i2, i3);
}

void MeshBuilder::doubleFace(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                             const glm::vec2& uvSize) {
    face(a, b, c, d, uvSize);
    // The reversed order gives the opposite normal, and separate vertices let each side be lit by
    // its own.
    face(d, c, b, a, uvSize);
}

void MeshBuilder::taperedBox(const glm::vec3& c, const glm::vec3& s, const glm::vec2& ts, const glm::vec2& sh) {
    glm::vec3 h = s * 0.5f;
    glm::vec3 b[4] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}};
    glm::vec3 t[4];
    // ts scales the top outline in x and z, and sh then shifts it. For a width of 2, ts.x = 0.5
    // and sh.x = 0.2, the top runs from x = -0.3 to 0.7 around the centre.
    for (int i = 0; i < 4; ++i) t[i] = {b[i].x * ts.x + sh.x, h.y, b[i].z * ts.y + sh.y};
    for (auto& v : b) v += c;
    for (auto& v : t) v += c;
    // The uv sizes come from the untapered size, so tapering squeezes the texture rather than
    // cropping it.
    glm::vec2 ux{s.x, s.y}, uz{s.z, s.y};
    // sides, seen from outside: bottom-left, top-left, top-right, bottom-right
    face(b[0], t[0], t[1], b[1], ux);         // -Z
    face(b[1], t[1], t[2], b[2], uz);         // +X
    face(b[2], t[2], t[3], b[3], ux);         // +Z
    face(b[3], t[3], t[0], b[0], uz);         // -X
    face(t[0], t[3], t[2], t[1], {s.x, s.z}); // top
    face(b[3], b[0], b[1], b[2], {s.x, s.z}); // bottom
}

void MeshBuilder::box(const glm::vec3& center, const glm::vec3& size, float uvScale) {
    glm::vec3 h = size * 0.5f;
    glm::vec3 c = center;
    glm::vec3 p[8] = {c + glm::vec3(-h.x, -h.y, -h.z), c + glm::vec3(h.x, -h.y, -h.z), c + glm::vec3(h.x, -h.y, h.z),
                      c + glm::vec3(-h.x, -h.y, h.z),  c + glm::vec3(-h.x, h.y, -h.z), c + glm::vec3(h.x, h.y, -h.z),
                      c + glm::vec3(h.x, h.y, h.z),    c + glm::vec3(-h.x, h.y, h.z)};
    // The uv range follows the size, so texture density is equal on all sides: a side 4 wide at
    // uvScale 0.5 spans U from 0 to 2.
    glm::vec2 ux = glm::vec2(size.x, size.y) * uvScale, uz = glm::vec2(size.z, size.y) * uvScale,
              uy = glm::vec2(size.x, size.z) * uvScale;
    face(p[0], p[4], p[5], p[1], ux);
    face(p[1], p[5], p[6], p[2], uz);
    face(p[2], p[6], p[7], p[3], ux);
    face(p[3], p[7], p[4], p[0], uz);
    face(p[4], p[7], p[6], p[5], uy);
    face(p[3], p[0], p[1], p[2], uy);
}

// Turns the profile around the Y axis, with x as radius and y as height. List the points from
// bottom to top: that order makes the normals point outward, and the caps take the first point as
// the bottom and the last as the top.
void MeshBuilder::lathe(const std::vector<glm::vec2>& prof, int seg, bool capEnds, float uvU) {
    if (prof.size() < 2) return;
    // Normals from the profile's slope.
    std::vector<glm::vec2> pn(prof.size());
    for (size_t i = 0; i < prof.size(); ++i) {
        // The slope runs between both neighbours, which rounds corners. Repeating a point makes a
        // hard edge, as each copy then sees only one side: in (1,0), (1,1), (1,1), (0,2) the
        // copies get the normals (1,0) and (0.71,0.71).
        glm::vec2 a = prof[i > 0 ? i - 1 : i], b = prof[i + 1 < prof.size() ? i + 1 : i];
        glm::vec2 d = b - a;
        glm::vec2 n{d.y, -d.x};
        float l = glm::length(n);
        pn[i] = l > 1e-8f ? n / l : glm::vec2(1, 0);
    }
    float total = 0;
    std::vector<float> vlen(prof.size(), 0.0f);
    // V is the distance travelled along the profile, so uneven point spacing does not stretch the
    // texture.
    for (size_t i = 1; i < prof.size(); ++i) vlen[i] = total += glm::length(prof[i] - prof[i - 1]);
    int base = vertexCount();
    for (size_t i = 0; i < prof.size(); ++i) {
        // One column more than seg: the last lies on the first but carries U = uvU, so the texture
        // does not run backwards across the seam.
        for (int s = 0; s <= seg; ++s) {
            float a = 2 * kPi * float(s) / float(seg);
            glm::vec3 dir{std::sin(a), 0, std::cos(a)};
            glm::vec3 p = dir * prof[i].x + glm::vec3(0, prof[i].y, 0);
            glm::vec3 n = dir * pn[i].x + glm::vec3(0, pn[i].y, 0);
            vertex(p, n, {uvU * float(s) / float(seg), vlen[i]});
        }
    }
    int row = seg + 1;
    for (size_t i = 0; i + 1 < prof.size(); ++i)
        for (int s = 0; s < seg; ++s) {
            int a = base + int(i) * row + s, b = a + row;
            // seen from outside, going up the profile and around
            quad(a, b, b + 1, a + 1);
        }
    if (capEnds) {
        // An end with a radius near zero already closes on the axis and needs no cap. Caps have
        // their own rim vertices, because they need a flat normal instead of the side's.
        if (prof.front().x > 1e-4f) {
            int c = vertex({0, prof.front().y, 0}, {0, -1, 0}, {0.5f, 0.5f});
            int first = vertexCount();
            for (int s = 0; s <= seg; ++s) {
                float a = 2 * kPi * float(s) / float(seg);
                vertex({std::sin(a) * prof.front().x, prof.front().y, std::cos(a) * prof.front().x}, {0, -1, 0},
                       {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
            }
            for (int s = 0; s < seg; ++s) triangle(c, first + s + 1, first + s);
        }
        if (prof.back().x > 1e-4f) {
            int c = vertex({0, prof.back().y, 0}, {0, 1, 0}, {0.5f, 0.5f});
            int first = vertexCount();
            for (int s = 0; s <= seg; ++s) {
                float a = 2 * kPi * float(s) / float(seg);
                vertex({std::sin(a) * prof.back().x, prof.back().y, std::cos(a) * prof.back().x}, {0, 1, 0},
                       {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
            }
            for (int s = 0; s < seg; ++s) triangle(c, first + s, first + s + 1);
        }
    }
}

namespace {
// A frame whose Y runs along `dir`.
glm::mat3 frameAlong(const glm::vec3& dir, const glm::vec3& sideHint) {
    // The direction must not be zero, as it is normalised unchecked.
    glm::vec3 y = glm::normalize(dir);
    // Removes the part of the hint that lies along y, leaving x perpendicular to it. A hint
    // parallel to y leaves nothing, so another axis is taken: for a direction and hint of (1,0,0),
    // x becomes (0,1,0).
    glm::vec3 x = sideHint - y * glm::dot(sideHint, y);
    if (glm::length(x) < 1e-4f) {
        glm::vec3 alt = std::abs(y.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
        x = alt - y * glm::dot(alt, y);
    }
    x = glm::normalize(x);
    glm::vec3 z = glm::cross(x, y); // right-handed math; in a left-handed frame this is +Z for x=+X, y=+Y
    return glm::mat3(x, y, z);
}
} // namespace

void MeshBuilder::cylinder(const glm::vec3& a, const glm::vec3& b, float r, int seg, bool caps) {
    glm::mat3 f = frameAlong(b - a, {1, 0, 0});
    float len = glm::length(b - a);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(f[0], 0);
    m[1] = glm::vec4(f[1], 0);
    m[2] = glm::vec4(f[2], 0);
    m[3] = glm::vec4(a, 1);
    // Pushing the frame instead of transforming the points keeps the cylinder inside any transform
    // already on the stack. Ends a and b must differ for the frame to exist.
    push(m);
    lathe({{r, 0}, {r, len}}, seg, caps);
    pop();
}

// Sweeps an elliptical ring from a to b; radius(t) gives its half-widths along the side direction
// and across it. Positions are gathered untransformed first, because a normal needs neighbours
// that ringFn may have moved. rings and seg must be at least 1, since both are divided by.
void MeshBuilder::loft(const glm::vec3& a, const glm::vec3& b, int rings, int seg, const std::function<glm::vec2(float)>& radius,
                       const glm::vec3& side, const RingFn& ringFn, bool capStart, bool capEnd) {
    glm::mat3 f = frameAlong(b - a, side);
    int base = vertexCount();
    std::vector<glm::vec3> ringPos;
    ringPos.reserve(size_t((rings + 1) * (seg + 1)));
    std::vector<glm::vec4> ringCol;
    std::vector<BoneWeight> ringW;
    for (int r = 0; r <= rings; ++r) {
        float t = float(r) / float(rings);
        glm::vec2 rad = radius(t);
        glm::vec3 c = a + (b - a) * t;
        for (int s = 0; s <= seg; ++s) {
            // The modulo gives the seam column exactly the angle of the first, so ringFn receives
            // the same input for both.
            float ang = 2 * kPi * float(s % seg) / float(seg);
            RingVertex v;
            v.position = c + f[0] * (std::sin(ang) * rad.x) + f[2] * (std::cos(ang) * rad.y);
            v.color = color_;
            v.weight = weight_;
            if (ringFn) ringFn(t, ang, v);
            ringPos.push_back(v.position);
            ringCol.push_back(v.color);
            ringW.push_back(v.weight);
        }
    }
    int row = seg + 1;
    auto at = [&](int r, int s) { return ringPos[size_t(r * row + s)]; };
    // Smooth normals from the ring neighbours.
    for (int r = 0; r <= rings; ++r) {
        for (int s = 0; s <= seg; ++s) {
            // Neighbours wrap around the ring: with seg = 8, columns 0 and 8 both use 7 and 1, so
            // the seam is shaded smoothly. The end rings have one neighbour along the length and
            // use themselves as the other.
            int sp = (s + seg - 1) % seg, sn = (s + 1) % seg;
            int rp = r > 0 ? r - 1 : r, rn = r < rings ? r + 1 : r;
            glm::vec3 du = at(r, sn) - at(r, sp);
            glm::vec3 dv = at(rn, s % seg) - at(rp, s % seg);
            glm::vec3 n = glm::cross(dv, du);
            float l = glm::length(n);
            n = l > 1e-9f ? n / l : f[0];
            size_t i = size_t(r * row + s);
            // Outward is judged from the straight line a-b, so ringFn should keep each ring around
            // that line.
            glm::vec3 radial = ringPos[i] - (a + (b - a) * (float(r) / float(rings)));
            if (glm::dot(n, radial) < 0) n = -n;
            pos_.push_back(xf(ringPos[i]));
            nrm_.push_back(xn(n));
            uv_.push_back({float(s) / float(seg), float(r) / float(rings)});
            col_.push_back(ringCol[i]);
            bw_.push_back(ringW[i]);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < seg; ++s) {
            int i0 = base + r * row + s, i1 = i0 + row;
            quad(i0, i1, i1 + 1, i0 + 1);
        }
    auto cap = [&](int r, bool end) {
        glm::vec3 c(0.0f);
        glm::vec4 col(0.0f);
        for (int s = 0; s < seg; ++s) {
            c += at(r, s);
            col += ringCol[size_t(r * row + s)];
        }
        c /= float(seg);
        col /= float(seg);
        glm::vec3 n = end ? f[1] : -f[1];
        // The centre takes the ring's mean position and colour, but the bone weight of its first
        // vertex, since weights are not averaged here.
        int ci = vertex(c, n, {0.5f, 0.5f}, col, ringW[size_t(r * row)]);
        int first = vertexCount();
        for (int s = 0; s < seg; ++s) {
            size_t i = size_t(r * row + s);
            pos_.push_back(xf(ringPos[i]));
            nrm_.push_back(xn(n));
            uv_.push_back({0.5f, 0.5f});
            col_.push_back(ringCol[i]);
            bw_.push_back(ringW[i]);
        }
        for (int s = 0; s < seg; ++s) {
            // The rim wraps by modulo without a seam column, because all cap vertices share one
            // uv.
            int p = first + s, q = first + (s + 1) % seg;
            if (end)
                triangle(ci, q, p);
            else
                triangle(ci, p, q);
        }
    };
    if (capStart) cap(0, false);
    if (capEnd) cap(rings, true);
}

void MeshBuilder::deformedSphere(int rows, int cols, const std::function<glm::vec3(const glm::vec3&)>& shape,
                                 const std::function<glm::vec4(const glm::vec3&)>& colorFn) {
    std::vector<glm::vec3> p;
    std::vector<glm::vec4> c;
    for (int r = 0; r <= rows; ++r) {
        float th = kPi * float(r) / float(rows); // from the bottom (-Y) up
        for (int s = 0; s <= cols; ++s) {
            float ph = 2 * kPi * float(s % cols) / float(cols);
            glm::vec3 d{std::sin(th) * std::sin(ph), -std::cos(th), std::sin(th) * std::cos(ph)};
            // shape() receives a unit direction and returns the surface point for it, so it can
            // stretch, dent or shift the sphere freely.
            p.push_back(shape(d));
            c.push_back(colorFn ? colorFn(d) : color_);
        }
    }
    int row = cols + 1;
    int base = vertexCount();
    for (int r = 0; r <= rows; ++r)
        for (int s = 0; s <= cols; ++s) {
            int sp = (s + cols - 1) % cols, sn = (s + 1) % cols;
            int rp = r > 0 ? r - 1 : r, rn = r < rows ? r + 1 : r;
            glm::vec3 du = p[size_t(r * row + sn)] - p[size_t(r * row + sp)];
            glm::vec3 dv = p[size_t(rn * row + s % cols)] - p[size_t(rp * row + s % cols)];
            glm::vec3 n = glm::cross(dv, du);
            float l = glm::length(n);
            // All columns of the bottom row share one direction, so their points coincide and the
            // cross product vanishes; the normal then points straight down.
            n = l > 1e-9f ? n / l : (r == 0 ? glm::vec3(0, -1, 0) : glm::vec3(0, 1, 0));
            float th = 3.14159265f * float(r) / float(rows), ph = 6.2831853f * float(s % cols) / float(cols);
            glm::vec3 dir{std::sin(th) * std::sin(ph), -std::cos(th), std::sin(th) * std::cos(ph)};
            // The sign is checked against the original direction, not the position, so a shape
            // moved away from the origin still faces outward.
            if (glm::dot(n, dir) < 0) n = -n;
            vertex(p[size_t(r * row + s)], n, {float(s) / float(cols), float(r) / float(rows)}, c[size_t(r * row + s)], weight_);
        }
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < cols; ++s) {
            int i0 = base + r * row + s, i1 = i0 + row;
            // In the rows at the poles one edge of the quad shrinks to a point, so a single
            // triangle fills it.
            if (r == 0)
                triangle(i0, i1, i1 + 1);
            else if (r == rows - 1)
                triangle(i0, i1, i0 + 1);
            else
                quad(i0, i1, i1 + 1, i0 + 1);
        }
}

int MeshBuilder::triangleCount() const {
    size_t n = 0;
    for (auto& t : tris_) n += t.size();
    return int(n / 3);
}

// Only m is applied, not this builder's stack, and submesh s of the other builder goes to submesh
// s here whatever the current one is. Indices are copied without the winding check in triangle(),
// so m should not mirror. The other builder must not be this one, as its arrays are read while
// these grow.
void MeshBuilder::append(const MeshBuilder& o, const glm::mat4& m) {
    // Taken before any vertex is added, as it is the offset for the copied indices.
    int base = vertexCount();
    glm::mat3 nm = glm::inverseTranspose(glm::mat3(m));
    for (size_t i = 0; i < o.pos_.size(); ++i) {
        pos_.push_back(glm::vec3(m * glm::vec4(o.pos_[i], 1)));
        glm::vec3 n = nm * o.nrm_[i];
        float l = glm::length(n);
        nrm_.push_back(l > 1e-9f ? n / l : o.nrm_[i]);
        uv_.push_back(o.uv_[i]);
        col_.push_back(o.col_[i]);
        bw_.push_back(o.bw_[i]);
    }
    if (o.tris_.size() > tris_.size()) tris_.resize(o.tris_.size());
    for (size_t s = 0; s < o.tris_.size(); ++s)
        for (auto i : o.tris_[s]) tris_[s].push_back(i + std::uint32_t(base));
}

// The builder is left unchanged, so it can be built again or extended afterwards. Empty submeshes
// are kept, which preserves the numbering of the others.
std::shared_ptr<Mesh> MeshBuilder::build(const std::string& name, bool skinned) const {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->vertices(pos_);
    mesh->normals(nrm_);
    mesh->uv(uv_);
    mesh->colors(col_);
    if (skinned) mesh->boneWeights(bw_);
    mesh->subMeshCount(int(tris_.size()));
    for (size_t s = 0; s < tris_.size(); ++s) mesh->SetTriangles(tris_[s], int(s));
    mesh->RecalculateBounds();
    return mesh;
}

void MeshBuilder::collect(std::vector<glm::vec3>& v, std::vector<unsigned>& idx) const {
    // Adds to what the caller already holds: with 100 points in v, index 3 is written as 103.
    // Submeshes are merged into one list.
    unsigned base = unsigned(v.size());
    v.insert(v.end(), pos_.begin(), pos_.end());
    for (auto& t : tris_)
        for (auto i : t) idx.push_back(i + base);
}

} // namespace gs::art
