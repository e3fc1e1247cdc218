/*
 * Checks how events reach listeners: in order of registration, with changes made during a
 * dispatch, with a payload, and along a chain of parents. Where order matters, the listeners
 * append letters to a string, so one comparison shows both who was called and when.
 */
#include "base/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>

using namespace ulvar;

TEST(EventDispatcher, RegistrationOrderAndChangesDuringDispatch) {
    EventDispatcher d;
    std::string log;
    // Filled in after the first listener is registered; that listener captures it by reference and
    // so reads the real id at dispatch.
    EventDispatcher::ListenerId second = 0;
    d.addEventListener("x", [&](Event&) {
        log += 'a';
        d.removeEventListener(second);                         // not called any more
        d.addEventListener("x", [&](Event&) { log += 'c'; });  // only from the next event
    });
    second = d.addEventListener("x", [&](Event&) { log += 'b'; });
    d.dispatchEventWith("x");
    EXPECT_EQ(log, "a");
    d.dispatchEventWith("x");
    // The second event calls a and the c added during the first one; the c added now waits for a
    // third.
    EXPECT_EQ(log, "aac");
}

TEST(EventDispatcher, DataAndOwnerRemoval) {
    EventDispatcher d;
    int owner = 0, seen = 0;
    d.addEventListener(
        "n", [&](Event& e) { seen = *e.dataAs<int>(); }, &owner);
    d.dispatchEventWith("n", false, 42);
    EXPECT_EQ(seen, 42);
    // Only the address of owner is used as the key, not its value.
    d.removeEventListenersOf(&owner);
    EXPECT_FALSE(d.hasEventListener("n"));
}

namespace {
struct Node : EventDispatcher {
    Node* parent = nullptr;
    // Names the next node to bubble to; null at the root ends the chain.
    EventDispatcher* bubbleParent() const override { return parent; }
};
}  // namespace

TEST(EventDispatcher, BubblesToParentsUntilStopped) {
    Node root, mid, leaf;
    mid.parent = &root;
    leaf.parent = &mid;
    std::string log;
    leaf.addEventListener("t", [&](Event& e) { log += e.currentTarget() == &leaf ? 'l' : '?'; });
    mid.addEventListener("t", [&](Event& e) {
        log += 'm';
        EXPECT_EQ(e.target(), &leaf);
        // False for the first event, where the log is "lm"; true for the second, where it is
        // "lmrlm", so root is not reached.
        if (log.size() > 2) e.stopPropagation();
    });
    root.addEventListener("t", [&](Event&) { log += 'r'; });
    leaf.dispatchEventWith("t", true);
    EXPECT_EQ(log, "lmr");
    leaf.dispatchEventWith("t", true);
    EXPECT_EQ(log, "lmrlm");
    leaf.dispatchEventWith("t", false);
    EXPECT_EQ(log, "lmrlml");
}
