#pragma once
// An event of the ad SDK substitutes: handlers subscribe, the SDK emits on the main thread
// between frames. A handler removed during an emit is not called afterwards.

#include <functional>
#include <utility>
#include <vector>

namespace gs {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(const Args&...)>;

    int subscribe(Handler handler) {
        const int id = next_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    void unsubscribe(int id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == id) {
                handlers_.erase(it);
                return;
            }
    }
    void clear() { handlers_.clear(); }
    std::size_t subscribers() const { return handlers_.size(); }

    void emit(const Args&... args) const {
        std::vector<int> ids;
        ids.reserve(handlers_.size());
        for (const auto& h : handlers_) ids.push_back(h.first);
        for (int id : ids) {
            for (const auto& h : handlers_)
                if (h.first == id) {
                    Handler copy = h.second; // the handler may unsubscribe itself
                    if (copy) copy(args...);
                    break;
                }
        }
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int next_ = 1;
};

} // namespace gs
