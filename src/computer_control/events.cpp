#include "computer_control/events.h"

#include <algorithm>

namespace ComputerControl {

bool CEventSessionStateChanged::Accept(CVisitor& visitor) const {
    auto* const handler = dynamic_cast<CTemplateVisitor<CEventSessionStateChanged>*>(&visitor);
    return handler && handler->Visit(*this);
}

void CObservedObject::AddObserver(CObserver& observer) {
    const qor::sync::LockGuard guard(m_observerLock);
    m_observers.push_back(&observer);
}

bool CObservedObject::RemoveObserver(CObserver& observer) {
    const qor::sync::LockGuard guard(m_observerLock);
    const auto found = std::ranges::find(m_observers, &observer);
    if (found == m_observers.end()) return false;
    m_observers.erase(found);
    return true;
}

void CObservedObject::Notify(const CBaseEvent& event) {
    const qor::sync::LockGuard guard(m_observerLock);
    // By index, since an observer may change the list.
    for (size_t index = 0; index < m_observers.size(); ++index) m_observers[index]->OnEvent(event);
}

}  // namespace ComputerControl
