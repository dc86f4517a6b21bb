#pragma once

#include "browser.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orva {

// A window whose public procedures can be called by name at run time; names
// are matched without regard to case.
class NamedProcedures {
public:
    virtual ~NamedProcedures() = default;

    // Makes procedure callable as name (a later entry of the same name, in
    // any case, replaces it).
    void addProcedure(const std::string &name, std::function<void()> procedure);

    bool hasProcedure(const std::string &name) const;

    // Calls the procedure of that name with no arguments. Throws platform::VbError
    // 438 when the window has none.
    void callByName(const std::string &name);

private:
    std::vector<std::pair<std::string, std::function<void()>>> m_procedures;
};

} // namespace orva

// The event forwarder: put into an element's click handler, it calls one
// procedure of one window for every click.
class clsForward : public platform::ClickHandler {
public:
    clsForward() { Class_Initialize(); }

    void Class_Initialize();

    // Remembers the window (kept alive by the forwarder) and the procedure's
    // name; arms the forwarder.
    void Set_Destination(std::shared_ptr<orva::NamedProcedures> oInObject, const std::string &sInMethod);

    // When armed, calls the procedure named MethodName on Target; a failure
    // (an unknown name, or one the procedure raises) goes to the caller.
    void My_Default_Method();

    // The browser's call on a click: My_Default_Method, its failures dropped
    // as the browser drops a failed event call.
    void invoke() override;

private:
    std::shared_ptr<orva::NamedProcedures> Target;
    std::string MethodName;
    bool Armed = false;
};
