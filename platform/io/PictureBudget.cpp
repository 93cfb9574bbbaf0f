/*
 * Keeps the budget in process-wide atomics, without a lock. PictureCharge pairs one successful
 * reserve with one release in its destructor; whoever calls reserve directly must release the same
 * number of bytes.
 */
#include "platform/io/PictureBudget.h"

#include <atomic>

namespace gs {
namespace {

std::atomic<std::size_t> gLimit{PictureBudget::kDefaultLimit};
std::atomic<std::size_t> gInUse{0};
std::atomic<std::size_t> gPeak{0};

} // namespace

bool PictureBudget::reserve(std::size_t bytes) {
    std::size_t used = gInUse.load();
    do {
        const std::size_t limit = gLimit.load();
        // Subtracting from the limit avoids a sum that could wrap: with limit 48, 40 used and 10
        // asked, 40 > 38 refuses.
        if (bytes > limit || used > limit - bytes) return false;
    } while (!gInUse.compare_exchange_weak(used, used + bytes));
    std::size_t peak = gPeak.load();
    // A failed exchange reloads peak, so the loop ends once another thread has stored a higher
    // one.
    while (used + bytes > peak && !gPeak.compare_exchange_weak(peak, used + bytes)) {}
    return true;
}

void PictureBudget::release(std::size_t bytes) {
    std::size_t used = gInUse.load();
    // Giving back more than is in use stops at 0 instead of wrapping.
    while (!gInUse.compare_exchange_weak(used, used > bytes ? used - bytes : 0)) {}
}

std::size_t PictureBudget::inUse() { return gInUse.load(); }
std::size_t PictureBudget::peak() { return gPeak.load(); }
void PictureBudget::resetPeak() { gPeak.store(gInUse.load()); }
std::size_t PictureBudget::limit() { return gLimit.load(); }
void PictureBudget::limit(std::size_t bytes) { gLimit.store(bytes); }

std::shared_ptr<PictureCharge> PictureCharge::take(std::size_t bytes) {
    if (!PictureBudget::reserve(bytes)) return nullptr;
    return std::shared_ptr<PictureCharge>(new PictureCharge(bytes));
}

PictureCharge::~PictureCharge() { PictureBudget::release(bytes_); }

} // namespace gs
