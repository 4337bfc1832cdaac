#include "platform/logon_sessions.h"

#include "platform/substitution.h"

namespace platform {

ILogonSessions& LogonSessions() {
    ILogonSessions* substitute = Substitution<ILogonSessions>::Current();
    return substitute ? *substitute : native::LogonSessions();
}

}  // namespace platform
