#pragma once

#include "InstanceLock.h"
#include "clsStavrix.h"
#include "sgGauge.h"

#include "controls.h"
#include "database.h"
#include "ui.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <functional>
#include <memory>
#include <string>

// The price update tool's window: waits, looks for a price file beside the
// work database and imports it. Works on the control interfaces below; the
// toolkit window implements them and forwards its events.
namespace orva {

struct Form1Controls {
    platform::ButtonControl &cmdGO;
    platform::ButtonControl &cmdSTOP;
    platform::TimerControl &tmrLoad;
    platform::WindowCaption &caption;
    sgGauge &sgGauge1;
    // Processes the window system's pending messages.
    platform::EventPump &events;
    // The time now; empty: the steady clock.
    std::function<std::chrono::steady_clock::time_point()> now = {};
};

class Form1 {
public:
    static constexpr const char *kCaption = "ORVA Update";
    static constexpr const char *kTitle = "Stavrix";
    static constexpr const char *kPattern = "tarv*.*";
    static constexpr const char *kWorkDb = "ORVA_WORK.MDB";
    static constexpr const char *kLockName = "Stavrix.lock";
    static constexpr int kFirstInterval = 10000;
    static constexpr int kInterval = 5000;
    // The gauge and the caption show new figures at most this often.
    static constexpr std::chrono::milliseconds kRepaintInterval{50};

    explicit Form1(Form1Controls controls);

    void Form_Load();
    void tmrLoad_Timer();
    void cmdGO_Click();
    void cmdSTOP_Click();
    // True refuses the close.
    bool Form_QueryUnload();
    void myPRPX_PercentChange(std::uint8_t bytPercent);

    std::shared_ptr<platform::Database> Open_DB_Work();

    const std::string &ProgramFolder() const { return m_folder; }
    const std::string &PriceFile() const { return m_priceFile; }
    const clsStavrix *myPRPX() const { return m_prpx.get(); }

private:
    bool Find_Price_File();
    void Show_Waiting();
    bool Start_Import();
    void Finish_And_End();
    void Release();
    void Show_Progress(std::uint8_t bytPercent);
    void Show_Last_Progress();
    std::chrono::steady_clock::time_point Now() const;

    Form1Controls m_c;
    std::string m_folder;
    std::string m_priceFile;
    platform::Workspace m_workspace;
    std::shared_ptr<platform::Database> m_db;
    std::unique_ptr<clsStavrix> m_prpx;
    InstanceLock m_lock;
    std::optional<std::chrono::steady_clock::time_point> m_shownAt; // last figures shown, this import
    std::optional<std::uint8_t> m_unshown;                          // figures not shown yet
};

} // namespace orva
