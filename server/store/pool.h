// A pool of database connections shared by a process's request threads: a thread borrows one for
// the length of a store call and gives it back. At most `capacity` connections exist; a thread
// that finds none idle waits. A connection the call found broken is dropped instead of returned,
// and the next borrower opens a fresh one, which is how a back end reconnects after its server
// went away.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace server {

template <class Connection>
class Pool {
 public:
  using Opener = std::function<std::unique_ptr<Connection>()>;
  // Whether an idle connection still works (its server may have gone away while it waited).
  using Check = std::function<bool(Connection&)>;

  Pool(std::size_t capacity, Opener open, Check healthy = {})
      : capacity_(capacity), open_(std::move(open)), healthy_(std::move(healthy)) {}

  // A borrowed connection; returned to the pool when it goes out of scope unless dropped.
  class Lease {
   public:
    Lease(Pool& pool, std::unique_ptr<Connection> c) : pool_(&pool), c_(std::move(c)) {}
    Lease(Lease&& other) noexcept : pool_(other.pool_), c_(std::move(other.c_)) { other.pool_ = nullptr; }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (pool_) pool_->give_back(std::move(c_));
    }
    Connection& operator*() { return *c_; }
    Connection* operator->() { return c_.get(); }
    // Forgets the connection (it is closed); the pool makes room for a new one.
    void drop() { c_.reset(); }

   private:
    Pool* pool_;
    std::unique_ptr<Connection> c_;
  };

  // Waits for an idle connection, or opens one while fewer than `capacity` exist. An idle one
  // that fails the health check is closed and replaced. Opening may throw (the back end's
  // error); the slot is then free again.
  Lease borrow() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return !idle_.empty() || live_ < capacity_; });
    if (!idle_.empty()) {
      std::unique_ptr<Connection> c = std::move(idle_.back());
      idle_.pop_back();
      if (!healthy_ || healthy_(*c)) return Lease(*this, std::move(c));
      c.reset();  // the slot is reused for a fresh connection below
    } else {
      ++live_;
    }
    lock.unlock();
    try {
      return Lease(*this, open_());
    } catch (...) {
      lock.lock();
      --live_;
      ready_.notify_one();
      throw;
    }
  }

  // Opens connections until `capacity` exist, or as many as the back end lets it open now (the
  // rest are opened when needed), so that the first burst of requests does not wait for them.
  void fill() {
    std::vector<Lease> leases;
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (live_ >= capacity_) break;
      }
      try {
        leases.push_back(borrow());  // no idle one stays: each borrow while all are lent opens one
      } catch (...) {
        break;
      }
    }
  }

  // Closes every idle connection (the next borrowers open fresh ones).
  void clear_idle() {
    std::lock_guard lock(mutex_);
    live_ -= idle_.size();
    idle_.clear();
    ready_.notify_all();
  }

 private:
  void give_back(std::unique_ptr<Connection> c) {
    std::lock_guard lock(mutex_);
    if (c)
      idle_.push_back(std::move(c));
    else
      --live_;
    ready_.notify_one();
  }

  std::size_t capacity_;
  Opener open_;
  Check healthy_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<std::unique_ptr<Connection>> idle_;
  std::size_t live_ = 0;
};

}  // namespace server
