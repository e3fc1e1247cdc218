#pragma once

#include <QString>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ulvar {

class EventDispatcher;

// A named event with an optional data object. Subclasses add typed fields.
class Event {
  public:
    explicit Event(QString type, bool bubbles = false, std::any data = {})
        : type_(std::move(type)), bubbles_(bubbles), data_(std::move(data)) {}
    virtual ~Event() = default;

    const QString& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    const std::any& data() const { return data_; }
    template <class T>
    const T* dataAs() const {
        return std::any_cast<T>(&data_);
    }

    // The dispatcher the event was sent to, and the one whose listeners run now.
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // No further dispatcher on the bubbling path hears the event.
    void stopPropagation() { stopped_ = true; }
    // Not even the remaining listeners of the current dispatcher.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    bool propagationStopped() const { return stopped_; }

  private:
    friend class EventDispatcher;
    QString type_;
    bool bubbles_;
    std::any data_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopped_ = false;
    bool stoppedNow_ = false;
};

// Synchronous dispatch in registration order. A listener added during a dispatch
// first hears the next event; one removed during a dispatch is not called again.
class EventDispatcher {
  public:
    using Listener = std::function<void(Event&)>;
    using ListenerId = std::uint64_t;

    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // `owner` (optional) lets a listener object drop all of its registrations at once.
    ListenerId addEventListener(const QString& type, Listener listener,
                                const void* owner = nullptr);
    void removeEventListener(ListenerId id);
    void removeEventListeners(const QString& type);
    void removeEventListenersOf(const void* owner);
    void removeAllEventListeners();
    bool hasEventListener(const QString& type) const;

    // Runs the listeners of this dispatcher, then, for a bubbling event, those of
    // each bubbleParent() in turn.
    void dispatchEvent(Event& event);
    void dispatchEventWith(const QString& type, bool bubbles = false, std::any data = {});

  protected:
    // The next dispatcher on a bubbling path (display objects return their parent).
    virtual EventDispatcher* bubbleParent() const { return nullptr; }

  private:
    void invokeListeners(Event& event);

    struct Entry {
        ListenerId id;
        QString type;
        const void* owner;
        std::shared_ptr<Listener> fn;
    };
    std::vector<Entry> entries_;
    std::shared_ptr<bool> alive_;
};

}  // namespace ulvar
