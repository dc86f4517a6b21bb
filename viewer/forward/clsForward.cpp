/*
 * Turns a click in a page into a call of one named window procedure. A click enters at invoke,
 * passes through My_Default_Method and ends in callByName, which searches the window's entries.
 * Failures travel back as exceptions and stop in invoke, where they are logged. Set_Destination
 * must come first; until then a click does nothing.
 */
#include "clsForward.h"

#include "failures.h"

#include <exception>

using platform::VbError;

namespace orva {

namespace {

// Folds only the ASCII letters, byte by byte and whatever the locale: "rech_fais" equals
// "RECH_FAIS", while accented letters must match exactly.
bool sameName(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

void NamedProcedures::addProcedure(const std::string &name, std::function<void()> procedure)
{
    for (auto &entry : m_procedures) {
        if (sameName(entry.first, name)) {
            // Replacing in place keeps one entry per name, so the first match in a search is the
            // only one.
            entry.second = std::move(procedure);
            return;
        }
    }
    m_procedures.emplace_back(name, std::move(procedure));
}

bool NamedProcedures::hasProcedure(const std::string &name) const
{
    for (const auto &entry : m_procedures)
        if (sameName(entry.first, name))
            return true;
    return false;
}

void NamedProcedures::callByName(const std::string &name)
{
    for (const auto &entry : m_procedures) {
        if (sameName(entry.first, name)) {
            // A copy: the procedure may replace its own entry while it runs.
            const std::function<void()> procedure = entry.second;
            procedure();
            // Leaves the loop at once: the procedure may have added entries, and a grown vector
            // invalidates the loop's iterators.
            return;
        }
    }
    throw VbError(438, "Object doesn't support this property or method");
}

} // namespace orva

void clsForward::Class_Initialize()
{
    Armed = false;
}

void clsForward::Set_Destination(std::shared_ptr<orva::NamedProcedures> oInObject, const std::string &sInMethod)
{
    Target = std::move(oInObject);
    MethodName = sInMethod;
    Armed = true;
}

void clsForward::My_Default_Method()
{
    if (!Armed)
        return;
    // The call may release the page that holds this forwarder: keep the
    // target and the name until it returns.
    const std::shared_ptr<orva::NamedProcedures> target = Target;
    const std::string name = MethodName;
    // An armed forwarder with a null window ignores the click.
    if (target)
        target->callByName(name);
}

void clsForward::invoke()
{
    try {
        My_Default_Method();
    } catch (const std::exception &failure) {
        platform::Log_Swallowed("click handler " + MethodName + ": " + failure.what());
    }
}
