#pragma once

#include <cstdint>
#include <vector>

#include "computer_control/singleton.h"
#include "qor/system/sync/lock.h"

namespace ComputerControl {

class CObservedObject;

class CVisitor {
public:
    virtual ~CVisitor() = default;
};

/// A `CVisitor` derives from this once for each class of event that it handles.
template <class Event>
class CTemplateVisitor {
public:
    virtual ~CTemplateVisitor() = default;
    virtual bool Visit(const Event& event) = 0;
};

struct CBaseEvent {
    explicit CBaseEvent(CObservedObject* sender = nullptr) : sender(sender) {}
    virtual ~CBaseEvent() = default;

    /// False when the visitor does not handle such events.
    virtual bool Accept(CVisitor&) const { return false; }

    CObservedObject* sender;
};

enum class SessionEvent : uint32_t { Started = 1, Stopped = 2 };

struct CEventSessionStateChanged : CBaseEvent {
    CEventSessionStateChanged(uint32_t sessionId, SessionEvent sessionEvent)
        : sessionId(sessionId), sessionEvent(sessionEvent) {}

    bool Accept(CVisitor& visitor) const override;

    uint32_t sessionId;
    SessionEvent sessionEvent;
};

class CObserver {
public:
    virtual bool OnEvent(const CBaseEvent& event) = 0;

protected:
    ~CObserver() = default;
};

/// Does not own its observers.
class CObservedObject {
public:
    virtual ~CObservedObject() = default;

    void AddObserver(CObserver& observer);

    /// Removes its first entry, after a notification that is under way on another thread has ended.
    bool RemoveObserver(CObserver& observer);
    void Notify(const CBaseEvent& event);

private:
    qor::sync::CriticalSection m_observerLock;
    std::vector<CObserver*> m_observers;
};

/// Carries the starts and stops of logon sessions to the session list.
class CEventDispatcher final : public CObservedObject, public CSingletonTemplate<CEventDispatcher> {};

}  // namespace ComputerControl
