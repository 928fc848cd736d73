// libc++ 13 lacks std::atomic<std::shared_ptr<T>>. The web build has one thread, so a plain
// holder with the same members is exact there. Defined once both <atomic> and <memory> are in,
// whichever comes last (each includes the other on the way).
#if defined(PELLION_COMPAT_ATOMIC_IN) && defined(PELLION_COMPAT_MEMORY_IN) && \
    !defined(PELLION_COMPAT_ATOMIC_SHARED_PTR)
#define PELLION_COMPAT_ATOMIC_SHARED_PTR
namespace std {

template <class T>
struct atomic<shared_ptr<T>> {
    atomic() noexcept = default;
    atomic(shared_ptr<T> p) noexcept : p_(std::move(p)) {}
    atomic(const atomic&) = delete;
    atomic& operator=(const atomic&) = delete;

    shared_ptr<T> load(memory_order = memory_order_seq_cst) const noexcept { return p_; }
    void store(shared_ptr<T> p, memory_order = memory_order_seq_cst) noexcept { p_ = std::move(p); }
    operator shared_ptr<T>() const noexcept { return p_; }
    shared_ptr<T> exchange(shared_ptr<T> p, memory_order = memory_order_seq_cst) noexcept {
        p_.swap(p);
        return p;
    }
    bool compare_exchange_weak(shared_ptr<T>& expected, shared_ptr<T> desired,
                               memory_order = memory_order_seq_cst) noexcept {
        return compare_exchange_strong(expected, std::move(desired));
    }
    bool compare_exchange_strong(shared_ptr<T>& expected, shared_ptr<T> desired,
                                 memory_order = memory_order_seq_cst) noexcept {
        if (p_ == expected && !p_.owner_before(expected) && !expected.owner_before(p_)) {
            p_ = std::move(desired);
            return true;
        }
        expected = p_;
        return false;
    }

private:
    shared_ptr<T> p_;
};

}  // namespace std

#endif
