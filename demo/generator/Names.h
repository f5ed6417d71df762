#pragma once
// Ukrainian full names for the demo applicants (UTF-8): surname, first name, patronymic.

#include <string>

#include "Random.h"

namespace demo {

// A random full name of a man or a woman, the surname in its matching form.
std::string MakeFullName(Random& random, bool female);

}  // namespace demo
