#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace ferun::core {

// A fixed set of worker threads that run short jobs in the order they were queued. Each
// owner makes the pool it needs; the destructor runs whatever is still queued and joins.
// Bulk work that comes and goes (loading resources) shares one pool that lives as long as the
// process, so that no call pays for starting and joining threads.
class ThreadPool {
public:
    // A count of 0 (a system that reports no hardware threads) is raised to 1: a pool without
    // workers would never run a task, and every wait and future on it would hang.
    explicit ThreadPool(std::uint64_t threadCount);
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;
    ~ThreadPool();

    // Queues function(arguments...). Arguments are copied or moved into the task; pass
    // std::ref to share an object. A task that throws ends the process: tasks of this form
    // handle their own failures.
    template <typename F, typename... Args>
    void enqueue(F&& function, Args&&... arguments)
    {
        push(Task(bind(std::forward<F>(function), std::forward<Args>(arguments)...)));
    }

    // As enqueue; the future holds the result or the exception the job threw.
    template <typename F, typename... Args>
    auto enqueueWithFuture(F&& function, Args&&... arguments)
    {
        auto bound = bind(std::forward<F>(function), std::forward<Args>(arguments)...);
        using Result = decltype(bound());
        auto job = std::make_shared<std::packaged_task<Result()>>(std::move(bound));
        std::future<Result> future = job->get_future();
        push(Task([job = std::move(job)]() { (*job)(); }));
        return future;
    }

    // Blocks until no task is queued or running. Never call it from a task of this pool:
    // that task counts as running, so the wait would not end.
    void wait();

    // Runs body(index) once for every index in [0, count) on at most maxWorkers of the workers
    // and returns when every call has returned; the calling thread only waits. The workers
    // take the indices in runs that shrink as the list runs out (half the rest divided among
    // them), so a long list costs one task and one wake-up per worker rather than per index,
    // and the last runs are short enough to end together. Called from a task of this pool it
    // makes every call itself: waiting there could leave no worker free. A call that throws
    // stops no other: once every call has returned, the exception of the lowest index that
    // threw reaches the caller, the one a loop over the indices would have met first.
    template <typename Body>
    void forEach(std::size_t count, std::size_t maxWorkers, Body&& body)
    {
        auto* context = &body;
        runEach(count, maxWorkers, const_cast<void*>(static_cast<const void*>(context)),
                [](void* callable, std::size_t index) { (*static_cast<decltype(context)>(callable))(index); }, nullptr,
                nullptr);
    }

    // As forEach, and the calling thread runs beside() while the workers make the calls, instead
    // of only waiting: work of its own that needs none of the calls' results. It still makes no
    // call (from a task of this pool it runs beside() first, then every call). A failure of
    // beside() reaches the caller once every call has returned, unless a call failed too.
    template <typename Body, typename Beside>
    void forEach(std::size_t count, std::size_t maxWorkers, Body&& body, Beside&& beside)
    {
        auto* context = &body;
        auto* besideContext = &beside;
        runEach(count, maxWorkers, const_cast<void*>(static_cast<const void*>(context)),
                [](void* callable, std::size_t index) { (*static_cast<decltype(context)>(callable))(index); },
                const_cast<void*>(static_cast<const void*>(besideContext)),
                [](void* callable) { (*static_cast<decltype(besideContext)>(callable))(); });
    }

    // The pool of the engine's bulk work: one worker per hardware thread, started on first use
    // and kept until the process ends. A child made by fork() starts a pool of its own.
    static ThreadPool& getShared();

    std::size_t getThreadCount() const { return workers.size(); }

private:
    // A one-shot, move-only callable: std::function would demand copyable arguments.
    class Task {
    public:
        Task() = default;
        template <typename C>
        explicit Task(C&& callable) : model(std::make_unique<Model<std::decay_t<C>>>(std::forward<C>(callable)))
        {
        }
        void operator()() { model->run(); }

    private:
        struct Concept {
            virtual ~Concept() = default;
            virtual void run() = 0;
        };
        template <typename C>
        struct Model final : Concept {
            explicit Model(C&& callable) : callable(std::move(callable)) {}
            explicit Model(const C& callable) : callable(callable) {}
            void run() override { callable(); }
            C callable;
        };
        std::unique_ptr<Concept> model;
    };

    // make_tuple turns a reference wrapper into a reference and copies everything else, so a
    // task owns its arguments unless the caller asked otherwise. The call happens once, so the
    // owned values are handed on as rvalues.
    template <typename F, typename... Args>
    static auto bind(F&& function, Args&&... arguments)
    {
        return [function = std::forward<F>(function),
                   arguments = std::make_tuple(std::forward<Args>(arguments)...)]() mutable -> decltype(auto) {
            return std::apply(
                [&function](auto&&... values) -> decltype(auto) {
                    return std::invoke(std::move(function), std::forward<decltype(values)>(values)...);
                },
                std::move(arguments));
        };
    }

    void push(Task task);
    void runEach(std::size_t count, std::size_t maxWorkers, void* body, void (*call)(void*, std::size_t), void* beside,
                 void (*callBeside)(void*));
    void work();
    void stopAndJoin();

    // Tasks taken by a worker and not yet finished.
    std::uint32_t activeCount = 0;
    // Tasks in the queue, kept beside it so that wait can read it under the idle mutex alone.
    std::uint64_t queuedCount = 0;
    std::condition_variable idleCondition;
    std::mutex idleMutex;

    bool stop = false;
    std::deque<Task> tasks;
    std::condition_variable queueCondition;
    // Taken before the idle mutex whenever both are held.
    std::mutex queueMutex;

    std::vector<std::thread> workers;
};

} // namespace ferun::core
