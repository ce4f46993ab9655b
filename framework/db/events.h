#pragma once
// A list of callbacks bound to one event of a dataset. Handlers run in the order they were
// added; a handler refuses by throwing, which stops the rest and the operation itself.
#include <functional>
#include <vector>

namespace torva::db {

template <class... Args>
class EventList {
public:
    using Handler = std::function<void(Args...)>;
    int add(Handler handler) {
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void remove(int id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    void operator()(Args... args) const {
        const auto copy = handlers_;  // a handler may add or remove handlers
        for (const Entry& e : copy) e.handler(args...);
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int lastId_ = 0;
};

}  // namespace torva::db
