/*
 * Holds the shared state and resets it by assigning a default-constructed Declare.
 */
#include "sub_Declare.h"

orva::Declare sub_Declare;

namespace orva {

void resetDeclare()
{
    sub_Declare = Declare{};
}

} // namespace orva
