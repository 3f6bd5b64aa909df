#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A callable that compares equal to another binding of the same target: the same object and
// member function, the same free function, or a copy of the same wrapped callable.
template <class... Args>
class Delegate {
public:
    Delegate() = default;

    // Binds a member function: Delegate<int>::Bind<&Widget::OnCount>(this).
    template <auto Method, class T>
    [[nodiscard]] static Delegate Bind(T* target) noexcept {
        Delegate d;
        d.m_Target = const_cast<void*>(static_cast<const void*>(target));
        d.m_Invoke = [](void* t, Args... args) { (static_cast<T*>(t)->*Method)(args...); };
        return d;
    }
    // Binds a free function.
    template <auto Function>
    [[nodiscard]] static Delegate Bind() noexcept {
        Delegate d;
        d.m_Invoke = [](void*, Args... args) { Function(args...); };
        return d;
    }
    // Wraps any callable; copies of the result compare equal, separately wrapped ones do not.
    template <class F>
    [[nodiscard]] static Delegate From(F&& callable) {
        Delegate d;
        d.m_Callable = std::make_shared<std::function<void(Args...)>>(std::forward<F>(callable));
        d.m_Target = d.m_Callable.get();
        d.m_Invoke = [](void* t, Args... args) { (*static_cast<std::function<void(Args...)>*>(t))(args...); };
        return d;
    }

    void operator()(Args... args) const {
        if (m_Invoke != nullptr) m_Invoke(m_Target, args...);
    }
    [[nodiscard]] explicit operator bool() const noexcept { return m_Invoke != nullptr; }
    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        return a.m_Target == b.m_Target && a.m_Invoke == b.m_Invoke;
    }

private:
    void* m_Target = nullptr;
    void (*m_Invoke)(void*, Args...) = nullptr;
    std::shared_ptr<std::function<void(Args...)>> m_Callable;
};

// A multicast callback. Handlers are added and removed by value and run in the order of
// subscription. While it runs, a handler may add or remove handlers: a removed handler that has
// not run yet is skipped, an added one runs from the next invocation on.
template <class... Args>
class Action {
public:
    using Handler = Delegate<Args...>;

    void Add(const Handler& handler) {
        if (handler) m_Handlers.push_back(handler);
    }
    // Removes the most recently added equal handler, if any.
    void Remove(const Handler& handler) {
        for (std::size_t i = m_Handlers.size(); i-- > 0;) {
            if (m_Handlers[i] == handler) {
                if (m_Depth > 0) {
                    m_Handlers[i] = Handler{};  // compacted when the outermost run ends
                    m_HasHoles = true;
                } else {
                    m_Handlers.erase(m_Handlers.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return;
            }
        }
    }
    Action& operator+=(const Handler& handler) {
        Add(handler);
        return *this;
    }
    Action& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }
    void Clear() {
        if (m_Depth > 0) {
            for (auto& h : m_Handlers) h = Handler{};
            m_HasHoles = true;
        } else {
            m_Handlers.clear();
        }
    }

    [[nodiscard]] bool empty() const noexcept {
        for (const auto& h : m_Handlers) {
            if (h) return false;
        }
        return true;
    }
    [[nodiscard]] std::size_t size() const noexcept {
        std::size_t n = 0;
        for (const auto& h : m_Handlers) n += h ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        const std::size_t count = m_Handlers.size();
        ++m_Depth;
        for (std::size_t i = 0; i < count; ++i) {
            const Handler h = m_Handlers[i];  // a copy: the handler may change the list
            if (h) h(args...);
        }
        if (--m_Depth == 0 && m_HasHoles) {
            std::erase_if(m_Handlers, [](const Handler& h) { return !h; });
            m_HasHoles = false;
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    std::vector<Handler> m_Handlers;
    int m_Depth = 0;
    bool m_HasHoles = false;
};

}  // namespace engine
