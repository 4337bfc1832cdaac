#pragma once

#include <memory>

namespace wd::parental_control {

namespace application_usage_control {
class ApplicationUsageControl;
}

namespace social_network_control {
class SocialNetworkControl;
}

namespace computer_control {
class IComputerControl;
}

namespace internet_usage_control {
class InternetUsageControl;
}

/// The controls that exist only while the task runs.
struct TaskSubsystems {
    std::shared_ptr<application_usage_control::ApplicationUsageControl> applicationUsage;
    std::shared_ptr<social_network_control::SocialNetworkControl> socialNetwork;
};

/// The controls that the timers work on. The task keeps them alive until its timers have ended.
struct TimedControls {
    computer_control::IComputerControl& computer;
    internet_usage_control::InternetUsageControl* internetUsage;  ///< Null when absent.
    const TaskSubsystems& subsystems;
};

}  // namespace wd::parental_control
