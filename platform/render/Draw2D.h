#pragma once
// Batched 2D drawing in screen pixels (origin at the lower-left corner) for the UI, the minimap
// and fades. Quads are collected for the whole frame and drawn in as few calls as possible: a
// batch breaks only when the picture (an image texture or a glyph page) or the clip rectangle
// changes, and a quad joins an earlier batch of its picture when nothing drawn since overlaps it
// (a button's label beside the next button's picture: the order of what does not overlap does
// not change the picture). Each pixel reads one texture: a glyph page is sampled as white with its coverage for
// alpha, so the program has no branch between the two (a software rasteriser would pay both).
//
// Collecting works without a GL context, so UI geometry can be checked in headless tests.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace gs {

class Texture2D;
class GlyphAtlas;
class ShaderProgram;

struct Vertex2D {
    glm::vec2 position;
    glm::vec2 uv;
    std::uint8_t color[4];
    float glyph; // 1: a glyph's corner (its batch samples a glyph page), 0: an image's
};

class Draw2D {
public:
    struct Batch {
        Texture2D* texture = nullptr; // an image batch's texture (white when drawn without one)
        int glyphPage = -1;           // a glyph batch's page; -1 for an image batch
        bool clipped = false;
        glm::vec4 clip{0.0f}; // x, y, width, height in pixels
        int firstIndex = 0;
        int indexCount = 0;
    };

    Draw2D();
    ~Draw2D();
    Draw2D(const Draw2D&) = delete;
    Draw2D& operator=(const Draw2D&) = delete;

    void begin(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Corners in order lower-left, lower-right, upper-right, upper-left. A null texture is white.
    void quad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec4& color, Texture2D* texture);
    void rect(const glm::vec4& xywh, const glm::vec4& color, Texture2D* texture = nullptr,
              const glm::vec4& uv = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    void glyph(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec4& color, int page);
    // Any triangles (filled images, discs); every vertex uses the same texture or glyph page.
    void triangles(const Vertex2D* vertices, int vertexCount, const std::uint32_t* indices, int indexCount, Texture2D* texture,
                   int glyphPage = -1);

    // Everything after this call is cut to the rectangle (x, y, width, height in pixels).
    void setClip(const glm::vec4& xywh);
    void clearClip();

    void setGlyphAtlas(const GlyphAtlas* atlas) { atlas_ = atlas; }

    // Issues the GL draws (needs a context) and returns how many were made.
    int flush(ShaderProgram& program);

    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const {
        pack();
        return indices_;
    }
    const std::vector<Batch>& batches() const {
        pack();
        return batches_;
    }
    // How many batches the frame would take drawn strictly in order (for comparison).
    int batchesInOrder() const { return inOrder_; }

private:
    // The batch a shape of that picture covering `box` (x0, y0, x1, y1) goes into: its indices
    // are appended to the returned list.
    std::vector<std::uint32_t>& batchFor(Texture2D* texture, int glyphPage, const glm::vec4& box);
    void pack() const;
    void uploadGlyphPages();

    int width_ = 1, height_ = 1;
    std::vector<Vertex2D> vertices_;
    // Each batch's indices and the box around what it covers, until pack() lays them end to end.
    std::vector<std::vector<std::uint32_t>> batchIndices_;
    std::vector<glm::vec4> batchBoxes_;
    int inOrder_ = 0;
    Batch last_; // the picture and clip of the last shape
    mutable std::vector<std::uint32_t> indices_;
    mutable std::vector<Batch> batches_;
    mutable bool packed_ = true;
    bool clipped_ = false;
    glm::vec4 clip_{0.0f};
    const GlyphAtlas* atlas_ = nullptr;

    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, context_ = 0;
    struct Page {
        unsigned id = 0;
        std::int64_t bytes = 0; // on the GPU, for the memory ledger
        std::uint64_t generation = 0;
    };
    std::vector<Page> pages_;
};

} // namespace gs
