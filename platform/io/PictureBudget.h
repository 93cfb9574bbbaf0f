#pragma once
// One budget for every picture that comes from outside the game (downloaded tiles, ad and
// promotion pictures): the decoder's working memory while one is decoded, the decoded pixels,
// and the texture made from them for as long as it lives (on the CPU before its upload, on the
// GPU after). A configuration that lists many large pictures cannot hold more than this; a
// picture that would pass it is refused instead. Safe to use from any thread.

#include <cstddef>
#include <memory>

namespace gs {

class PictureBudget {
public:
    // What a phone can spare for outside pictures beside the game itself.
    static constexpr std::size_t kDefaultLimit = 48u << 20;

    // Takes `bytes` of the budget; false (and nothing taken) when that would pass the limit.
    static bool reserve(std::size_t bytes);
    static void release(std::size_t bytes);

    static std::size_t inUse();
    // The most ever in use since the start or the last resetPeak().
    static std::size_t peak();
    static void resetPeak();

    static std::size_t limit();
    static void limit(std::size_t bytes);
};

// A share of the budget, given back when the last owner lets go of it.
class PictureCharge {
public:
    // Null when the budget cannot spare `bytes`.
    static std::shared_ptr<PictureCharge> take(std::size_t bytes);
    ~PictureCharge();
    PictureCharge(const PictureCharge&) = delete;
    PictureCharge& operator=(const PictureCharge&) = delete;
    std::size_t bytes() const { return bytes_; }

private:
    explicit PictureCharge(std::size_t bytes) : bytes_(bytes) {}
    std::size_t bytes_;
};

} // namespace gs
