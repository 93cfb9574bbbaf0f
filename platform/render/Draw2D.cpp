/*
 * Collects coloured and textured triangles on the CPU, then draws them through GL in few calls. A
 * frame runs begin, then shapes mixed with clip changes, then flush. Shapes append their vertices
 * to one shared array and their indices to the batch that batchFor picks; pack later joins those
 * index lists into one. begin resets the collected lists but keeps the atlas and the GL objects,
 * which flush makes on first use and again when the context changes.
 */
#include "platform/render/Draw2D.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/render/GlContext.h"
#include "platform/render/GpuMemory.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/Texture2D.h"
#include "platform/text/GlyphAtlas.h"

namespace gs {

Draw2D::Draw2D() = default;

Draw2D::~Draw2D() {
    if (vao_ && gl::current() && context_ == gl::generation()) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
        for (auto& p : pages_)
            if (p.id) {
                glDeleteTextures(1, &p.id);
                GpuMemory::textures(-p.bytes, context_);
            }
    }
}

void Draw2D::begin(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    batchIndices_.clear();
    batchBoxes_.clear();
    inOrder_ = 0;
    packed_ = true;
    clipped_ = false;
}

void Draw2D::setClip(const glm::vec4& xywh) {
    clipped_ = true;
    clip_ = xywh;
}
void Draw2D::clearClip() { clipped_ = false; }

namespace {
bool overlaps(const glm::vec4& a, const glm::vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }
// The result is x0, y0, x1, y1, not width and height. For a rotated quad it is larger than the
// shape, which can cost an extra batch but not a wrong order.
glm::vec4 boxOf(const glm::vec2 corners[4]) {
    glm::vec4 b(corners[0], corners[0]);
    for (int i = 1; i < 4; ++i) b = {glm::min(glm::vec2(b), corners[i]), glm::max(glm::vec2(b.z, b.w), corners[i])};
    return b;
}
// How far back a shape looks for a batch of its picture: the HUD's pictures and labels sit
// within a few batches of each other, and the search is per shape.
constexpr int kLookBack = 24;
} // namespace

// The reference points into batchIndices_, and a later call may add a batch and move the lists, so
// callers fill it before asking for another.
std::vector<std::uint32_t>& Draw2D::batchFor(Texture2D* texture, int glyphPage, const glm::vec4& box) {
    packed_ = false;
    auto same = [&](const Batch& b) {
        // clearClip leaves the old rectangle in clip_, so rectangles are compared only while
        // clipping is on.
        const bool sameClip = b.clipped == clipped_ && (!clipped_ || b.clip == clip_);
        const bool samePicture = glyphPage >= 0 ? b.glyphPage == glyphPage : b.glyphPage < 0 && b.texture == texture;
        return sameClip && samePicture;
    };
    // Counted as a batcher that keeps the order would: a new batch whenever the picture changes.
    Batch key;
    key.texture = glyphPage >= 0 ? nullptr : texture;
    key.glyphPage = glyphPage;
    key.clipped = clipped_;
    key.clip = clip_;
    // last_ survives begin, so the zero test makes the first shape of a frame count even when it
    // matches the previous frame's last one. Pictures A, B, A side by side count 3 here but make 2
    // batches.
    if (inOrder_ == 0 || !same(last_)) ++inOrder_;
    last_ = key;
    auto grow = [&box](glm::vec4& bb) {
        bb = {glm::min(glm::vec2(bb), glm::vec2(box)), glm::max(glm::vec2(bb.z, bb.w), glm::vec2(box.z, box.w))};
    };
    // Back through the batches: the shape may join the latest one of its picture as long as none
    // after that one covers any of it.
    const int n = int(batches_.size());
    // With 30 batches this looks at 29 down to 6. Say batch 0 is an image and batch 1 its label:
    // another quad of that image clear of the label passes 1 and joins 0, while one overlapping
    // the label stops there and opens batch 2.
    for (int i = n - 1; i >= 0 && i >= n - kLookBack; --i) {
        if (same(batches_[std::size_t(i)])) {
            grow(batchBoxes_[std::size_t(i)]);
            return batchIndices_[std::size_t(i)];
        }
        // The box spans the whole batch, gaps included, so it may stop the search early but does
        // not miss a real overlap.
        if (overlaps(batchBoxes_[std::size_t(i)], box)) break;
    }
    batches_.push_back(key);
    batchIndices_.emplace_back();
    batchBoxes_.push_back(box);
    return batchIndices_.back();
}

// Runs lazily from the accessors and flush, hence the mutable members. Batches of 6 and 12 indices
// get firstIndex 0 and 6. Indices already count from the start of vertices_, so they are copied
// unchanged.
void Draw2D::pack() const {
    if (packed_) return;
    packed_ = true;
    indices_.clear();
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        batches_[i].firstIndex = int(indices_.size());
        batches_[i].indexCount = int(batchIndices_[i].size());
        indices_.insert(indices_.end(), batchIndices_[i].begin(), batchIndices_[i].end());
    }
}

namespace {
void setColor(Vertex2D& v, const glm::vec4& c) {
    for (int k = 0; k < 4; ++k) v.color[k] = std::uint8_t(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

void Draw2D::quad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec4& color, Texture2D* texture) {
    if (color.a <= 0.0f) return;
    // A null texture becomes white here, so plain quads and quads given the white texture share a
    // batch. The batch keeps a bare pointer, so the texture must live until flush.
    auto& idx = batchFor(texture ? texture : Texture2D::white().get(), -1, boxOf(corners));
    auto base = std::uint32_t(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        Vertex2D v{corners[i], uvs[i], {}, 0.0f};
        setColor(v, color);
        vertices_.push_back(v);
    }
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Draw2D::rect(const glm::vec4& r, const glm::vec4& color, Texture2D* texture, const glm::vec4& uv) {
    glm::vec2 p[4] = {{r.x, r.y}, {r.x + r.z, r.y}, {r.x + r.z, r.y + r.w}, {r.x, r.y + r.w}};
    glm::vec2 t[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    quad(p, t, color, texture);
}

void Draw2D::glyph(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec4& color, int page) {
    if (color.a <= 0.0f) return;
    auto& idx = batchFor(nullptr, page, boxOf(corners));
    auto base = std::uint32_t(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        Vertex2D v{corners[i], uvs[i], {}, 1.0f};
        setColor(v, color);
        vertices_.push_back(v);
    }
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Draw2D::triangles(const Vertex2D* vertices, int vertexCount, const std::uint32_t* indices, int indexCount,
                       Texture2D* texture, int glyphPage) {
    // An empty mesh must leave before vertices[0] is read, and before batchFor opens a batch for
    // nothing.
    if (vertexCount <= 0 || indexCount <= 0) return;
    glm::vec4 box(vertices[0].position, vertices[0].position);
    for (int i = 1; i < vertexCount; ++i)
        box = {glm::min(glm::vec2(box), vertices[i].position), glm::max(glm::vec2(box.z, box.w), vertices[i].position)};
    auto& idx = batchFor(glyphPage >= 0 ? texture : (texture ? texture : Texture2D::white().get()), glyphPage, box);
    auto base = std::uint32_t(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    // An index beyond the caller's vertices is replaced by the first vertex rather than dropped,
    // which keeps the indices grouped in threes.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < std::uint32_t(vertexCount))
            idx.push_back(base + indices[i]);
        else
            idx.push_back(base);
}

void Draw2D::uploadGlyphPages() {
    if (!atlas_) return;
    if (pages_.size() < std::size_t(atlas_->pageCount())) pages_.resize(std::size_t(atlas_->pageCount()));
    for (int i = 0; i < atlas_->pageCount(); ++i) {
        Page& p = pages_[std::size_t(i)];
        bool fresh = !p.id;
        if (fresh) {
            glGenTextures(1, &p.id);
            glBindTexture(GL_TEXTURE_2D, p.id);
            // Storage for the whole page, filled only in the rows in use (below): the driver
            // need not hold rows no glyph will ever be sampled from.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_->pageWidth(), atlas_->pageHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                         nullptr);
            p.bytes = std::int64_t(atlas_->pageWidth()) * atlas_->pageHeight(); // one byte a pixel
            GpuMemory::textures(p.bytes, gl::generation());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Read as white with the coverage for alpha, as an image would be.
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
        }
        // A new page is filled even if the atlas generation equals the 0 it starts with; after
        // that, pixels are sent only when the generation differs.
        if (fresh || p.generation != atlas_->pageGeneration(i)) {
            glBindTexture(GL_TEXTURE_2D, p.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Rows of the page are stored top to bottom and sampled with v from the top: upload
            // them as they are (the glyph quads' v0 is the upper row).
            if (const int rows = atlas_->rowsInUse(i); rows > 0)
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas_->pageWidth(), rows, GL_RED, GL_UNSIGNED_BYTE, atlas_->pixels(i));
            p.generation = atlas_->pageGeneration(i);
        }
    }
}

int Draw2D::flush(ShaderProgram& program) {
    pack();
    if (!gl::current() || indices_.empty()) return 0;
    if (vao_ && context_ != gl::generation()) {
        vao_ = vbo_ = ibo_ = 0;
        pages_.clear();
    }
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        context_ = gl::generation();
        // The vertex array records the layout and the index buffer, so this setup is done once per
        // context. The vertex buffer must be bound first because the attribute pointers capture
        // it.
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const GLsizei stride = sizeof(Vertex2D);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, uv));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Vertex2D, color));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, glyph));
    }
    uploadGlyphPages();
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex2D)), vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(std::uint32_t)), indices_.data(), GL_STREAM_DRAW);

    program.use();
    glUniform2f(program.loc("u_screen"), float(width_), float(height_));
    glUniform1i(program.loc("u_tex"), 0);
    // Batches paint over each other in list order, without depth. These settings stay in force
    // after the return; only the scissor test is switched off again.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    int calls = 0;
    for (const Batch& b : batches_) {
        if (b.indexCount == 0) continue;
        if (b.glyphPage >= 0) {
            if (std::size_t(b.glyphPage) >= pages_.size()) continue; // no atlas: nothing to show
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, pages_[std::size_t(b.glyphPage)].id);
        } else {
            (b.texture ? b.texture : Texture2D::white().get())->bind(0);
        }
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Fractions are cut off, so 10.7 becomes 10. A negative size becomes 0 because GL
            // rejects negative scissor sizes with an error.
            glScissor(GLint(b.clip.x), GLint(b.clip.y), GLsizei(std::max(0.0f, b.clip.z)), GLsizei(std::max(0.0f, b.clip.w)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, (void*)(std::size_t(b.firstIndex) * sizeof(std::uint32_t)));
        ++calls;
    }
    glDisable(GL_SCISSOR_TEST);
    return calls;
}

} // namespace gs
