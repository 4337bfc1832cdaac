#pragma once

#include "api/task/context.h"
#include "computer_control/records.h"

namespace wd::parental_control::context_converters {

/// Of two entries for one user the later counts.
ComputerControl::UserContextMap ToComputerControlContext(const TaskContext& context);

/// Entries of users whom `users` lack stay as they are.
void FromComputerControlContext(const ComputerControl::UserContextMap& users, TaskContext& context);

}  // namespace wd::parental_control::context_converters
