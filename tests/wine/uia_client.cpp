// Reads the Windows program's window as a Windows screen reader does, through
// UI Automation, from a process of its own: the window and its children in
// the order a reader walks them, each with its control type, name, automation
// id and rectangle; the focus as it follows 24 Tab keys round the focus
// cycle; and the text-changed events of one Enter in the guilder box. Every
// expectation is written out below, as a reader would have to hear it.
// Keys go to the program's window as the user's, through SendInput.
// Prints "ok:" and "FAIL:" lines and a tally; exits 1 when a check failed.
// Usage: uia_client.exe

#include <ole2.h>
#include <uiautomation.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr wchar_t windowTitle[] = L"Koersdraaier ver. 2.1";

// One element as a reader announces it.
struct Expected {
    const char* controlType;
    const char* name;
    const char* objectName;  // the end of its automation id
    const char* rectangle;   // within the window: left,top widthxheight
    const char* traits;      // whether it takes the focus, whether its value may be written
};

// The window's children in their order: label and box row by row, the
// banner, then the pictures back to front.
constexpr Expected children[] = {
    {"Text", "NLG Nederlandse gulden", "Label1", "56,16 185x17", ""},
    {"Edit", "NLG Nederlandse gulden", "Text1", "248,16 105x19", "focusable, editable"},
    {"Text", "DEM Duitse mark", "Label2", "56,48 185x17", ""},
    {"Edit", "DEM Duitse mark", "Text2", "248,48 105x19", "focusable, editable"},
    {"Text", "BEF/LUF Belgisch/Luxemburgse frank", "Label3", "56,80 185x17", ""},
    {"Edit", "BEF/LUF Belgisch/Luxemburgse frank", "Text3", "248,80 105x19", "focusable, editable"},
    {"Text", "FRF Franse frank", "Label4", "56,112 185x17", ""},
    {"Edit", "FRF Franse frank", "Text4", "248,112 105x19", "focusable, editable"},
    {"Text", "ESP Spaanse peseta", "Label5", "56,144 185x17", ""},
    {"Edit", "ESP Spaanse peseta", "Text5", "248,144 105x19", "focusable, editable"},
    {"Text", "PTE Portugese escudo", "Label6", "56,176 185x17", ""},
    {"Edit", "PTE Portugese escudo", "Text6", "248,176 105x19", "focusable, editable"},
    {"Text", "ITL Italiaanse lire", "Label7", "56,208 185x17", ""},
    {"Edit", "ITL Italiaanse lire", "Text7", "248,208 105x19", "focusable, editable"},
    {"Text", "ATS Oostenrijkse schilling", "Label8", "56,240 185x17", ""},
    {"Edit", "ATS Oostenrijkse schilling", "Text8", "248,240 105x19", "focusable, editable"},
    {"Text", "FIM Finse markka", "Label9", "56,272 185x17", ""},
    {"Edit", "FIM Finse markka", "Text9", "248,272 105x19", "focusable, editable"},
    {"Text", "IEP Ierse pond", "Label10", "56,304 185x17", ""},
    {"Edit", "IEP Ierse pond", "Text10", "248,304 105x19", "focusable, editable"},
    {"Text", "GRD Griekse dragme", "Label13", "56,336 185x17", ""},
    {"Edit", "GRD Griekse dragme", "Text12", "248,336 105x19", "focusable, editable"},
    {"Text", "EUR Euro", "Label11", "56,368 185x17", ""},
    {"Edit", "EUR Euro", "Text11", "248,368 105x19", "focusable, editable"},
    {"Text", "Gemaakt door het Koersdraaier-team, 2026", "Label12", "8,400 345x17", ""},
    {"Image", "Vlag van Nederland", "Picture1", "8,8 33x33", "focusable, read-only"},
    {"Image", "Vlag van Duitsland", "Picture2", "8,40 33x33", "focusable, read-only"},
    {"Image", "Vlag van België", "Picture3", "8,72 33x33", "focusable, read-only"},
    {"Image", "Vlag van Frankrijk", "Picture4", "8,104 33x33", "focusable, read-only"},
    {"Image", "Vlag van Spanje", "Picture5", "8,136 33x33", "focusable, read-only"},
    {"Image", "Vlag van Portugal", "Picture6", "8,168 33x33", "focusable, read-only"},
    {"Image", "Vlag van Italië", "Picture7", "8,200 33x33", "focusable, read-only"},
    {"Image", "Vlag van Oostenrijk", "Picture8", "8,232 33x33", "focusable, read-only"},
    {"Image", "Vlag van Finland", "Picture9", "8,264 33x33", "focusable, read-only"},
    {"Image", "Vlag van Ierland", "Picture10", "8,296 33x33", "focusable, read-only"},
    {"Image", "Euroteken", "Picture11", "8,360 33x33", "focusable, read-only"},
    {"Image", "Vlag van Griekenland", "Picture12", "8,328 33x33", "focusable, read-only"},
};

// Where each Tab from the guilder box (which has the focus at start) takes
// the focus, once round the cycle.
constexpr const char* focusAfterEachTab[] = {
    "Text2",    "Text3",     "Text4",     "Text5",    "Text6",     "Text7",
    "Text8",    "Text9",     "Text10",    "Text11",   "Picture1",  "Picture2",
    "Picture3", "Picture4",  "Picture5",  "Picture6", "Picture7",  "Picture8",
    "Picture9", "Picture10", "Picture11", "Text12",   "Picture12", "Text1"};

// The boxes Enter in the guilder box rewrites, in the order it writes them.
constexpr const char* rewrittenByEnter[] = {"Text2", "Text3", "Text4",  "Text5",  "Text6", "Text7",
                                            "Text8", "Text9", "Text10", "Text12", "Text11"};

// An automation id is the object names from the application down.
constexpr char automationIdOfWindow[] = "QApplication.Form1";

std::atomic<int> passes = 0;
std::atomic<int> failures = 0;
// When the client last said something, in steady-clock milliseconds.
std::atomic<long long> lastSaid = 0;

long long now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    lastSaid = now();
}

std::string tally() {
    return std::to_string(passes) + " passed, " + std::to_string(failures) + " failed";
}

// Gives up when the client has said nothing for 30 s, every step taking a few
// seconds at most: a call into UI Automation that never returned (seen
// under Wine about once in a hundred runs on a loaded machine, the program
// hanging as well). The last line said tells where it stopped.
void watchOverTheClient() {
    lastSaid = now();
    std::thread([] {
        while (now() - lastSaid < 30000) Sleep(200);
        ++failures;
        say("FAIL: nothing more within 30 s: a call into UI Automation did not return");
        say(tally());
        std::fflush(stdout);
        ExitProcess(1);
    }).detach();
}

void check(const std::string& description, const std::string& expected, const std::string& actual) {
    if (expected == actual) {
        ++passes;
        say("ok: " + description + ": " + actual);
    } else {
        ++failures;
        say("FAIL: " + description + "\n  expected: " + expected + "\n  actual:   " + actual);
    }
}

void fail(const std::string& description) {
    ++failures;
    say("FAIL: " + description);
}

std::string hex(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

std::string utf8(const wchar_t* text, int length) {
    if (length <= 0) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), size, nullptr, nullptr);
    return result;
}

// Holds a COM interface and releases it.
template <typename T>
class Com {
public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() { reset(); }
    void reset() {
        if (p_ != nullptr) p_->Release();
        p_ = nullptr;
    }
    T** out() {
        reset();
        return &p_;
    }
    void swap(Com& other) noexcept { std::swap(p_, other.p_); }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

class Variant {
public:
    Variant() { VariantInit(&v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(&v); }
    VARIANT v;
};

std::string controlTypeName(long id) {
    static const std::map<long, const char*> names{
        {UIA_WindowControlTypeId, "Window"}, {UIA_PaneControlTypeId, "Pane"},
        {UIA_TextControlTypeId, "Text"},     {UIA_EditControlTypeId, "Edit"},
        {UIA_ImageControlTypeId, "Image"},   {UIA_CustomControlTypeId, "Custom"},
        {UIA_GroupControlTypeId, "Group"},   {UIA_ButtonControlTypeId, "Button"}};
    const auto found = names.find(id);
    return found != names.end() ? found->second : "control type " + std::to_string(id);
}

// Where a property is read from: asked of the program now, or from what UI
// Automation fetched with an event, as the program raised it.
enum class From { program, event };

// A property as a reader gets it, asked for without a default filled in:
// what the program does not give says so.
std::string property(IUIAutomationElement* element, PROPERTYID id, From from = From::program) {
    Variant value;
    const HRESULT result = from == From::program
                               ? element->GetCurrentPropertyValueEx(id, TRUE, &value.v)
                               : element->GetCachedPropertyValueEx(id, TRUE, &value.v);
    if (FAILED(result)) return "(error " + hex(result) + ")";
    switch (value.v.vt) {
    case VT_EMPTY: return "(empty)";
    case VT_UNKNOWN: return "(not given)";
    case VT_BOOL: return value.v.boolVal != VARIANT_FALSE ? "true" : "false";
    case VT_I4:
        return id == UIA_ControlTypePropertyId ? controlTypeName(value.v.lVal)
                                               : std::to_string(value.v.lVal);
    case VT_BSTR: return utf8(value.v.bstrVal, static_cast<int>(SysStringLen(value.v.bstrVal)));
    default: return "(variant type " + std::to_string(value.v.vt) + ")";
    }
}

struct Rectangle {
    long left = 0, top = 0, width = 0, height = 0;
};

bool rectangleOf(IUIAutomationElement* element, Rectangle& rectangle) {
    Variant value;
    if (FAILED(
            element->GetCurrentPropertyValueEx(UIA_BoundingRectanglePropertyId, TRUE, &value.v)) ||
        value.v.vt != (VT_ARRAY | VT_R8) || value.v.parray == nullptr)
        return false;
    double* numbers = nullptr;
    if (FAILED(SafeArrayAccessData(value.v.parray, reinterpret_cast<void**>(&numbers))))
        return false;
    const bool whole = value.v.parray->rgsabound[0].cElements == 4;
    if (whole)
        rectangle = {static_cast<long>(numbers[0]), static_cast<long>(numbers[1]),
                     static_cast<long>(numbers[2]), static_cast<long>(numbers[3])};
    SafeArrayUnaccessData(value.v.parray);
    return whole;
}

std::string describe(const Rectangle& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) +
           "x" + std::to_string(r.height);
}

// What a reader announces of an element: its control type, its name and
// its automation id.
constexpr PROPERTYID announcedProperties[] = {UIA_ControlTypePropertyId, UIA_NamePropertyId,
                                              UIA_AutomationIdPropertyId};

std::string announced(IUIAutomationElement* element, From from = From::program) {
    return property(element, UIA_ControlTypePropertyId, from) + " '" +
           property(element, UIA_NamePropertyId, from) + "' " +
           property(element, UIA_AutomationIdPropertyId, from);
}

// Whether an element takes the focus, and whether its value may be
// written (where it has a value: the labels have none).
std::string traits(IUIAutomationElement* element) {
    std::string traits;
    if (property(element, UIA_IsKeyboardFocusablePropertyId) == "true") traits += ", focusable";
    const std::string readOnly = property(element, UIA_ValueIsReadOnlyPropertyId);
    if (readOnly == "true") traits += ", read-only";
    if (readOnly == "false") traits += ", editable";
    return traits;
}

std::string announced(const Expected& expected) {
    return std::string(expected.controlType) + " '" + expected.name + "' " + automationIdOfWindow +
           "." + expected.objectName;
}

const Expected* child(const std::string& objectName) {
    for (const Expected& c : children)
        if (objectName == c.objectName) return &c;
    return nullptr;
}

// The elements the handlers were given, held until every event is in. When
// they were let go of at once, the program now and then crashed under Wine
// during the Tabs (about 1 run in 70 on a loaded machine): on its own
// thread, through a null pointer, with Qt's provider's destructor and
// Release on the stack, as if the provider let go of had been destroyed
// while the program took it for its next event. A screen reader holds on
// to what has the focus too.
class Kept {
public:
    void add(IUIAutomationElement* element) {
        element->AddRef();
        const std::lock_guard lock(mutex_);
        elements_.push_back(element);
    }
    void releaseAll() {
        const std::lock_guard lock(mutex_);
        for (IUIAutomationElement* element : elements_) element->Release();
        elements_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<IUIAutomationElement*> elements_;
};

Kept kept;

// What the handlers heard, in the order they heard it; they are called on
// threads of UI Automation's own.
class Heard {
public:
    void add(std::string what) {
        {
            const std::lock_guard lock(mutex_);
            heard_.push_back(std::move(what));
        }
        changed_.notify_all();
    }
    // Waits up to the given time for at least count items.
    bool waitFor(std::size_t count, std::chrono::milliseconds most) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, most, [&] { return heard_.size() >= count; });
    }
    std::size_t size() {
        const std::lock_guard lock(mutex_);
        return heard_.size();
    }
    std::vector<std::string> all() {
        const std::lock_guard lock(mutex_);
        return heard_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> heard_;
};

// A handler object of UI Automation's: reference counted, and each event
// it gets written down as its element is announced.
template <typename Interface>
class Handler : public Interface {
public:
    explicit Handler(Heard& heard) : heard_(heard) {}
    virtual ~Handler() = default;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == __uuidof(IUnknown) || id == __uuidof(Interface)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

protected:
    void heard(IUIAutomationElement* element) {
        if (element == nullptr) {
            heard_.add("(no element)");
            return;
        }
        kept.add(element);
        heard_.add(announced(element, From::event));
    }

private:
    Heard& heard_;
    std::atomic<ULONG> references_{1};
};

class FocusHandler : public Handler<IUIAutomationFocusChangedEventHandler> {
public:
    using Handler::Handler;
    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement* sender) override {
        heard(sender);
        return S_OK;
    }
};

class TextChangedHandler : public Handler<IUIAutomationEventHandler> {
public:
    using Handler::Handler;
    HRESULT STDMETHODCALLTYPE HandleAutomationEvent(IUIAutomationElement* sender,
                                                    EVENTID) override {
        heard(sender);
        return S_OK;
    }
};

void press(WORD key) {
    INPUT input[2] = {};
    input[0].type = INPUT_KEYBOARD;
    input[0].ki.wVk = key;
    input[1] = input[0];
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds most) {
    const auto deadline = std::chrono::steady_clock::now() + most;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Sleep(50);
    }
    return true;
}

// The window and its children, in the order a tree walker on the true
// condition gives them (the raw view: every element the program gives).
void readTree(IUIAutomation* automation, IUIAutomationElement* window, HWND handle) {
    check("the window as announced",
          std::string("Window '") + "Koersdraaier ver. 2.1" + "' " + automationIdOfWindow,
          announced(window));
    Rectangle frame;
    RECT client{};
    POINT origin{};
    GetClientRect(handle, &client);
    ClientToScreen(handle, &origin);
    check("the window's rectangle: its client area, at the place it asked for", "88,45 364x420",
          rectangleOf(window, frame) ? describe(frame) : "(none)");
    check("the window's client area as Windows has it", "88,45 364x420",
          describe({origin.x, origin.y, client.right, client.bottom}));

    Com<IUIAutomationCondition> all;
    Com<IUIAutomationTreeWalker> walker;
    if (FAILED(automation->CreateTrueCondition(all.out())) ||
        FAILED(automation->CreateTreeWalker(all.get(), walker.out()))) {
        fail("a tree walker on the true condition");
        return;
    }
    std::vector<std::string> found;
    std::vector<std::string> focused;
    Com<IUIAutomationElement> element;
    HRESULT result = walker->GetFirstChildElement(window, element.out());
    while (SUCCEEDED(result) && element) {
        Rectangle r;
        found.push_back(announced(element.get()) + ", at " +
                        (rectangleOf(element.get(), r)
                             ? describe({r.left - frame.left, r.top - frame.top, r.width, r.height})
                             : "(no rectangle)") +
                        traits(element.get()));
        if (property(element.get(), UIA_HasKeyboardFocusPropertyId) == "true")
            focused.push_back(property(element.get(), UIA_AutomationIdPropertyId));
        if (found.size() == 2) {
            // What Wine's UI Automation cannot read, shown for the record.
            say("note: the guilder box's value: " +
                property(element.get(), UIA_ValueValuePropertyId) +
                "; its label: " + property(element.get(), UIA_LabeledByPropertyId));
        }
        Com<IUIAutomationElement> next;
        result = walker->GetNextSiblingElement(element.get(), next.out());
        element.swap(next);
    }
    if (FAILED(result)) fail("walking the window's children: " + hex(result));
    check("the number of the window's children", std::to_string(std::size(children)),
          std::to_string(found.size()));
    for (std::size_t i = 0; i < std::max(found.size(), std::size(children)); ++i) {
        const std::string place = "child " + std::to_string(i + 1);
        if (i >= std::size(children)) {
            fail(place + ": one more than expected: " + found[i]);
            continue;
        }
        const Expected& expected = children[i];
        const std::string traits =
            *expected.traits != '\0' ? std::string(", ") + expected.traits : "";
        check(place + " (" + expected.objectName + ")",
              announced(expected) + ", at " + expected.rectangle + traits,
              i < found.size() ? found[i] : "(none)");
    }
    check("the child with the keyboard focus at start",
          std::string(automationIdOfWindow) + ".Text1",
          focused.empty() ? "(none)" : focused.front() + (focused.size() > 1 ? " and more" : ""));
}

// Enter in the guilder box, which has the focus at start: each box Enter
// rewrites tells of its new text once.
void enterInGuilderBox(IUIAutomation* automation, IUIAutomationElement* window,
                       IUIAutomationCacheRequest* announcing) {
    Heard heard;
    auto* handler = new TextChangedHandler(heard);
    const HRESULT added = automation->AddAutomationEventHandler(
        UIA_Text_TextChangedEventId, window, TreeScope_Subtree, announcing, handler);
    if (FAILED(added)) {
        fail("a text-changed handler on the window: " + hex(added));
        handler->Release();
        return;
    }
    press(VK_RETURN);
    const std::size_t expected = std::size(rewrittenByEnter);
    if (!heard.waitFor(expected, std::chrono::seconds(10)))
        say("note: " + std::to_string(heard.size()) + " text-changed events within 10 s");
    std::string want, got;
    for (const char* name : rewrittenByEnter) want += announced(*child(name)) + "; ";
    for (const std::string& one : heard.all()) got += one + "; ";
    check("text-changed events after Enter in the guilder box, in the order it writes", want, got);
    automation->RemoveAutomationEventHandler(UIA_Text_TextChangedEventId, window, handler);
    handler->Release();
}

// 24 Tabs from the guilder box: each brings one focus-changed event, of the
// next control in the focus cycle, and nothing else does.
void tabRoundTheCycle(IUIAutomation* automation, IUIAutomationCacheRequest* announcing) {
    Heard heard;
    auto* handler = new FocusHandler(heard);
    const HRESULT added = automation->AddFocusChangedEventHandler(announcing, handler);
    if (FAILED(added)) {
        fail("a focus-changed handler: " + hex(added));
        handler->Release();
        return;
    }
    // Each Tab is checked as it comes; a cycle that stops telling of the
    // focus is given up after a few Tabs, each waited on for 5 s.
    int unheard = 0;
    for (std::size_t tab = 0; tab < std::size(focusAfterEachTab) && unheard < 3; ++tab) {
        const std::size_t before = heard.size();
        press(VK_TAB);
        const bool told = heard.waitFor(before + 1, std::chrono::seconds(5));
        unheard = told ? 0 : unheard + 1;
        check("Tab " + std::to_string(tab + 1) + ": the focus goes to",
              announced(*child(focusAfterEachTab[tab])),
              told ? heard.all()[before] : "(no focus event within 5 s)");
    }
    // One event a Tab: a reader says each stop once.
    check("focus-changed events in all", std::to_string(std::size(focusAfterEachTab)),
          std::to_string(heard.size()));
    automation->RemoveFocusChangedEventHandler(handler);
    handler->Release();
}

// The time each step took, for the record.
class Stopwatch {
public:
    void lap(const std::string& what) {
        const auto now = std::chrono::steady_clock::now();
        say("figure: " + what + " in " +
            std::to_string(
                std::chrono::duration_cast<std::chrono::milliseconds>(now - since_).count()) +
            " ms");
        since_ = now;
    }

private:
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
};

int run() {
    Stopwatch stopwatch;
    HWND handle = nullptr;
    if (!waitUntil([&] { return (handle = FindWindowW(nullptr, windowTitle)) != nullptr; },
                   std::chrono::seconds(30))) {
        fail("the program's window did not appear within 30 s");
        return 1;
    }
    Com<IUIAutomation> automation;
    const HRESULT created =
        CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation,
                         reinterpret_cast<void**>(automation.out()));
    if (FAILED(created)) {
        fail("CoCreateInstance of CUIAutomation: " + hex(created));
        return 1;
    }
    Com<IUIAutomationElement> window;
    const HRESULT fromHandle = automation->ElementFromHandle(handle, window.out());
    if (FAILED(fromHandle) || !window) {
        fail("ElementFromHandle of the program's window: " + hex(fromHandle));
        return 1;
    }
    stopwatch.lap("the window found, UI Automation started and the window's element had");
    readTree(automation.get(), window.get(), handle);
    stopwatch.lap("the tree read");

    // Keys go to the window in front.
    SetForegroundWindow(handle);
    if (!waitUntil([&] { return GetForegroundWindow() == handle; }, std::chrono::seconds(10)))
        fail("the program's window did not come to the front within 10 s");
    // The handlers announce what UI Automation fetched with each event, as
    // screen readers do, rather than ask the program while it raises it.
    Com<IUIAutomationCacheRequest> announcing;
    if (FAILED(automation->CreateCacheRequest(announcing.out()))) {
        fail("a cache request");
        return 1;
    }
    for (const PROPERTYID id : announcedProperties) announcing->AddProperty(id);
    enterInGuilderBox(automation.get(), window.get(), announcing.get());
    stopwatch.lap("the text-changed events of Enter heard");
    tabRoundTheCycle(automation.get(), announcing.get());
    stopwatch.lap("24 Tabs followed");
    kept.releaseAll();
    return 0;
}

}  // namespace

int main() {
    // Event handlers are called on UI Automation's threads: a free-threaded
    // apartment takes them without a message loop here.
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
        say("FAIL: CoInitializeEx");
        return 1;
    }
    watchOverTheClient();
    run();
    CoUninitialize();
    say(tally());
    return failures == 0 ? 0 : 1;
}
