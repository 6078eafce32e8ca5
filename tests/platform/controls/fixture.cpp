// The control tests' fixture: resource bytes in the layouts the readers take, the logging
// owner and dialog procedure, and the script runner.
#include "tests/platform/controls/fixture.h"

#include <map>
#include <string_view>

namespace platform::testing {
namespace {

using Step = HeadlessBackend::Step;

// Builds resource bytes with the low byte first, whatever the byte order of the host. Each call
// returns the writer, so a record can be written as one chain in the order of its fields. Nothing
// is padded or aligned.
class ByteWriter {
public:
    // Keeps the low 8 bits and drops the rest without complaint.
    ByteWriter& u8(std::uint32_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    ByteWriter& u16(std::uint32_t v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    // The low half goes first: 0x80C800C0 becomes the bytes C0 00 C8 80.
    ByteWriter& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // Writes the bare UTF-16 units with neither a length nor a terminator.
    ByteWriter& units(std::u16string_view text) {
        for (char16_t c : text) u16(c);
        return *this;
    }
    // A 16-bit count of units, not of bytes, followed by the text: "Form" gives the count 4 and
    // ten bytes in all.
    ByteWriter& counted(std::u16string_view text) { return u16(static_cast<std::uint32_t>(text.size())).units(text); }
    std::vector<std::uint8_t> bytes;
};

// Filled by position in the templates below, so the order of the fields matters. iconId comes last
// with a default because just the icon control needs it.
struct ControlSpec {
    ControlKind kind;
    std::int16_t id;
    std::uint32_t style;
    std::int16_t x, y, width, height;
    std::u16string text;
    std::int32_t iconId = 0;
};

// Writes the dialog's header followed by one record per control. The order of the controls is
// kept, and with it the tab order and the order of the child windows that the tests depend on.
std::vector<std::uint8_t> dialogTemplate(std::u16string_view caption, std::uint32_t extendedStyle, std::int16_t width,
                                         std::int16_t height, const std::vector<ControlSpec>& controls) {
    ByteWriter w;
    w.u32(0x80C800C0u).u32(extendedStyle).u16(0).u16(0).u16(static_cast<std::uint16_t>(width));
    w.u16(static_cast<std::uint16_t>(height)).u16(8).counted(u"System").counted(caption);
    // The reader learns from this count how many records follow, so it is taken from the list
    // itself.
    w.u16(static_cast<std::uint32_t>(controls.size()));
    for (const ControlSpec& c : controls) {
        // An id of -1, used for the statics, goes through the 16-bit cast and is stored as 0xFFFF.
        w.u16(static_cast<std::uint32_t>(c.kind)).u16(static_cast<std::uint16_t>(c.id)).u32(c.style).u32(0);
        w.u16(static_cast<std::uint16_t>(c.x)).u16(static_cast<std::uint16_t>(c.y));
        w.u16(static_cast<std::uint16_t>(c.width)).u16(static_cast<std::uint16_t>(c.height));
        w.u32(static_cast<std::uint32_t>(c.iconId)).counted(c.text);
    }
    return w.bytes;
}

constexpr std::uint32_t kChildVisible = 0x50000000u;

// The buttons are listed before the fields although they sit lower in the form, so the tab order
// is Start, Cancel, plain field, digits field. The tests have this order written into their
// expectations. The statics lack the tab stop style and are passed over.
std::vector<std::uint8_t> formDialog() {
    return dialogTemplate(
        u"Form", 0, 142, 95,
        {{ControlKind::Button, kStart, kChildVisible | style::TabStop | control::DefaultPushButton, 16, 51, 50, 14,
          u"Start"},
         {ControlKind::Button, kCancel, kChildVisible | style::TabStop, 74, 51, 50, 14, u"Cancel"},
         {ControlKind::Static, -1, kChildVisible | style::Group, 7, 7, 70, 8, u"Boxes"},
         {ControlKind::Edit, kPlainField, kChildVisible | style::Border | style::TabStop | control::EditOemConvert, 7,
          15, 25, 12, u""},
         {ControlKind::Static, -1, kChildVisible | style::Group, 7, 26, 59, 8, u"Colors"},
         {ControlKind::Edit, kDigitsField, kChildVisible | style::Border | style::TabStop | control::EditDigitsOnly, 7,
          34, 25, 12, u""}});
}

// Has no button on purpose: Enter and Escape have nothing to press here, and the ok requested by
// the extended style is the way out.
std::vector<std::uint8_t> infoDialog() {
    return dialogTemplate(u"Info", exstyle::CaptionOk, 142, 60,
                          {{ControlKind::Static, -1, kChildVisible | style::Group, 7, 7, 120, 30,
                            u"Some words that wrap over more than one line of the box."}});
}

// The icon must stay first and the text second, because the icon test finds them as first child
// and next sibling.
std::vector<std::uint8_t> iconDialog() {
    return dialogTemplate(u"About", exstyle::CaptionOk, 152, 58,
                          {{ControlKind::Static, -1, kChildVisible | control::StaticIcon, 11, 17, 20, 20, u"", kIcon},
                           {ControlKind::Static, -1, kChildVisible | style::Group | control::StaticNoPrefix, 38, 13, 88,
                            8, u"Fish & Chips"}});
}

// A 32 x 32 icon image of 24 bits per pixel with its AND mask, and its group directory.
std::vector<std::uint8_t> iconImage() {
    ByteWriter w;
    // A 40-byte bitmap header: three 32-bit values, two 16-bit ones and six more 32-bit ones. The
    // height is 64 for a 32-pixel icon because an icon's header counts the color rows and the mask
    // rows together.
    w.u32(40).u32(32).u32(64).u16(1).u16(24).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    // Pixels are stored blue, green, red. A row takes 32 * 3 = 96 bytes, already a multiple of
    // four, so it needs no padding.
    for (int i = 0; i < 32 * 32; ++i) w.u8(blueOf(kIconColor)).u8(greenOf(kIconColor)).u8(redOf(kIconColor));
    // The mask has one bit per pixel, 4 bytes per row. Zero bits let the color through, so the
    // whole square is opaque. The image comes to 40 + 3072 + 128 = 3240 bytes.
    for (int i = 0; i < 32 * 4; ++i) w.u8(0);
    return w.bytes;
}
// A 6-byte header announcing one image, then its 14-byte entry. The entry ends with the id of the
// icon resource holding the pixels, which has to match the key used in Module.
std::vector<std::uint8_t> iconGroup(std::uint32_t imageSize) {
    ByteWriter w;
    w.u16(0).u16(1).u16(1).u8(32).u8(32).u8(0).u8(0).u16(1).u16(24).u32(imageSize).u16(kIcon);
    return w.bytes;
}

// The id of the menu resource, the number of buttons, and three records of seven 16-bit values.
// 104 and 40006 are the ids under which Module stores the strings "Main" and "Help". The count 3
// is written by hand and must follow any change to the records.
std::vector<std::uint8_t> menuBar(std::uint16_t menuId) {
    ByteWriter w;
    w.u16(menuId).u16(3);
    w.u16(0xFFFE).u16(40001).u16(4).u16(0x18).u16(104).u16(0).u16(0);
    w.u16(0xFFFE).u16(0).u16(4).u16(0x01).u16(0).u16(0).u16(0xFFFF);
    w.u16(0xFFFE).u16(40004).u16(4).u16(0x18).u16(40006).u16(0).u16(1);
    return w.bytes;
}

// Two menus, each a title, an item count and the items as kind, id and text. The counts 5 and 3
// are written by hand, so adding an item means raising its menu's count too. The item of kind 1
// has neither an id nor a text.
std::vector<std::uint8_t> menu() {
    ByteWriter w;
    w.u16(2);
    w.counted(u"Main").u16(5);
    w.u16(0).u16(kExit).counted(u"Exit");
    w.u16(1).u16(0).counted(u"");
    w.u16(0).u16(kSolve).counted(u"Solve Puzzle");
    w.u16(0).u16(kHint).counted(u"Hint");
    w.u16(0).u16(kNewGame).counted(u"New Game");
    w.counted(u"Help").u16(3);
    w.u16(0).u16(kAbout).counted(u"About");
    w.u16(0).u16(kHowTo).counted(u"How To Play");
    w.u16(0).u16(kOptions).counted(u"Game Options");
    return w.bytes;
}

std::vector<std::uint8_t> text(std::u16string_view s) { return ByteWriter().units(s).bytes; }

// Owns the resource bytes and registers them as one module. The entries point into the vectors
// held by the map, so the map must not be changed once they are built, and the object has to
// outlive every use of the module.
struct Module {
    std::map<std::pair<ResourceType, std::int32_t>, std::vector<std::uint8_t>> bytes;
    std::vector<ResourceEntry> entries;
    Instance instance = 0;

    Module() {
        bytes[{ResourceType::Dialog, kFormDialog}] = formDialog();
        bytes[{ResourceType::Dialog, kInfoDialog}] = infoDialog();
        bytes[{ResourceType::Dialog, kIconDialog}] = iconDialog();
        // The image is built first because the group directory records its size.
        const std::vector<std::uint8_t> image = iconImage();
        bytes[{ResourceType::IconGroup, kIcon}] = iconGroup(static_cast<std::uint32_t>(image.size()));
        bytes[{ResourceType::Icon, kIcon}] = image;
        bytes[{ResourceType::MenuBar, kMenuBar}] = menuBar(102);
        // Names menu 999, which is not registered, for testing a menu bar whose menu cannot be
        // found.
        bytes[{ResourceType::MenuBar, kBrokenMenuBar}] = menuBar(999);
        bytes[{ResourceType::Menu, 102}] = menu();
        bytes[{ResourceType::String, 104}] = text(u"Main");
        bytes[{ResourceType::String, 40006}] = text(u"Help");
        // Runs after the map is complete. The loop takes references, since data() of a copied
        // vector would dangle after each pass.
        for (const auto& [key, data] : bytes) {
            entries.push_back({key.first, key.second, data.data(), static_cast<std::uint32_t>(data.size())});
        }
        instance = registerModule(entries);
    }
};

// Built on first use and kept until the program ends, so the pointers in its entries stay valid.
// Registration thus happens once per run, although resetPlatform() is called around each test.
const Module& module() {
    static const Module instance;
    return instance;
}

// Logs before the default handling, so events sent from within that handling appear after the one
// that caused them.
std::int32_t ownerProc(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second) {
    ownerLog().push_back({window, event, first, second});
    return defaultEventProc(window, event, first, second);
}

// The dialog procedure is a plain function and cannot capture the fixture, so it reaches the
// test's behaviour through this pointer. Since it points at the member, a test can assign a new
// behaviour after SetUp and have it take effect.
std::function<std::int32_t(WindowHandle, std::uint32_t, std::uint32_t, std::uint32_t)>* currentBehaviour = nullptr;

std::int32_t loggingDialogProc(WindowHandle dialog, std::uint32_t event, std::uint32_t first, std::uint32_t second) {
    dialogLog().push_back({dialog, event, first, second});
    // Without a behaviour, or with an empty one, the answer is 0 and the event is left to the
    // default handling.
    return currentBehaviour != nullptr && *currentBehaviour ? (*currentBehaviour)(dialog, event, first, second) : 0;
}

// The behaviour each test starts with. It ends the dialog with the command's own id, so runDialog
// returns 1 or 2 depending on which command came.
std::int32_t endOnOkOrCancel(WindowHandle dialog, std::uint32_t event, std::uint32_t first, std::uint32_t) {
    if (event == event::Command && (lowWord(first) == 1 || lowWord(first) == 2)) {
        endDialog(dialog, lowWord(first));
        return 1;
    }
    return event == event::DialogStart ? 1 : 0;
}

}  // namespace

Instance testModule() { return module().instance; }

std::span<const std::uint8_t> dialogBytes(std::int32_t id) {
    return findResource(testModule(), ResourceType::Dialog, id);
}

// A static inside a function, so the window procedure above can reach it without a fixture. It
// outlives the single test and therefore has to be cleared in SetUp.
std::vector<Logged>& ownerLog() {
    static std::vector<Logged> log;
    return log;
}
std::vector<Logged>& dialogLog() {
    static std::vector<Logged> log;
    return log;
}

// The order matters: old state is reset first, the backend is installed before any window exists,
// and the class is defined before the owner is created from it.
void ControlsTest::SetUp() {
    resetPlatform();
    backend = std::make_unique<HeadlessBackend>();
    installBackend(backend.get());
    ownerLog().clear();
    dialogLog().clear();
    behaviour = endOnOkOrCancel;
    currentBehaviour = &behaviour;

    WindowClass ownerClass;
    ownerClass.procedure = ownerProc;
    ownerClass.background = stockWhiteBrush();
    ownerClass.className = u"ControlsTestOwner";
    defineWindowClass(ownerClass);
    owner = createWindow(0, u"ControlsTestOwner", u"Owner", style::Visible, kDefaultPlacement, kDefaultPlacement,
                         kDefaultPlacement, kDefaultPlacement, 0, 0, testModule(), nullptr);
    ASSERT_NE(owner, 0u);
    setFocus(owner);
    // Creating and focusing the owner has filled the log again. Emptying it here lets the tests
    // count the owner's events from zero.
    ownerLog().clear();
}

void ControlsTest::TearDown() {
    showInputPanel(kInputPanelHide);
    // A test may have closed the owner already. Destroying it still sends it events, so this comes
    // before the platform is reset.
    if (isWindow(owner)) destroyWindow(owner);
    // The behaviour is a member of the fixture, which is about to go away, so the pointer must not
    // be left behind.
    currentBehaviour = nullptr;
    resetPlatform();
}

// Blocks until the dialog ends and returns its result. A script has to be queued before this call,
// because nothing after it runs while the dialog is open.
std::int32_t ControlsTest::runDialog(std::int32_t templateId, std::uint32_t param) {
    return runModalDialog(testModule(), dialogBytes(templateId), owner, loggingDialogProc, param);
}

// Replaces what was left of an earlier script and queues the first call, without running an action
// yet. The new generation number makes a call still queued by the earlier script return without
// effect.
void ControlsTest::play(std::vector<Action> actions) {
    pending_.assign(actions.begin(), actions.end());
    played_ = false;
    ++generation_;
    scheduleNext();
}

// Queues one call that plays the next action and then queues itself again. An action thus produces
// its steps only when its turn comes, and can look up windows that the steps before it have
// opened.
void ControlsTest::scheduleNext() {
    backend->add(HeadlessBackend::call([this, generation = generation_] {
        // The number was copied when the call was queued. A call queued under generation 1 finds 2
        // after another play() and stops, instead of taking an action from the new script.
        if (generation != generation_) return;
        if (pending_.empty()) {
            played_ = true;
            // A dialog still open here would wait for ever: end it with a telling result.
            endDialog(activeWindow(), kStillOpen);
            return;
        }
        const Action action = std::move(pending_.front());
        pending_.pop_front();
        // The action's steps must be added before the next call, so that they are consumed before
        // the following action runs.
        backend->add(action());
        scheduleNext();
    }));
}

// Runs the message loop for scripts played without a modal dialog. played_ is set while getMessage
// is working through the backend's steps, so it can change between the loop's condition and its
// body.
void ControlsTest::pumpUntilPlayed() {
    Message message;
    while (!played_ && getMessage(&message)) {
        // What arrives with the last action's end (the host's close request for an ended
        // script) is left alone.
        if (played_) break;
        translateMessage(&message);
        dispatchMessage(&message);
    }
}

Action ControlsTest::tapAt(Point p) {
    return [p] { return HeadlessBackend::tap(p.x, p.y); };
}

// The control is looked up when the action is played, in whichever dialog is active then. That
// lets one script tap controls in a form and in a message box above it.
Action ControlsTest::tapControl(std::int32_t id) {
    return [id] {
        const WindowHandle control = controlOfActiveDialog(id);
        EXPECT_NE(control, 0u) << "no control " << id << " in the active dialog";
        const Point p = centreOf(control);
        return HeadlessBackend::tap(p.x, p.y);
    };
}

// Each key is pressed and released before the next one starts, so no combinations can be made this
// way. shiftTab() builds its steps by hand for that reason.
Action ControlsTest::press(std::vector<std::uint32_t> virtualKeys) {
    return [virtualKeys] {
        std::vector<Step> steps;
        for (std::uint32_t k : virtualKeys) {
            const std::vector<Step> one = HeadlessBackend::press(k);
            steps.insert(steps.end(), one.begin(), one.end());
        }
        return steps;
    };
}

Action ControlsTest::shiftTab() {
    return [] {
        std::vector<Step> steps{HeadlessBackend::keyDown(key::Shift)};
        const std::vector<Step> tab = HeadlessBackend::press(key::Tab);
        steps.insert(steps.end(), tab.begin(), tab.end());
        steps.push_back(HeadlessBackend::keyUp(key::Shift));
        return steps;
    };
}

// The whole text is one step, unlike press(), which goes through key events.
Action ControlsTest::type(std::u16string text) {
    return [text] { return std::vector<Step>{HeadlessBackend::type(text)}; };
}

// Runs the body at its place in the script and adds no input. Results have to be carried out
// through captured references, which must stay alive until the script is done.
Action ControlsTest::check(std::function<void()> body) {
    return [body] {
        body();
        return std::vector<Step>{};
    };
}

// Returns copies in the order of arrival, so later events do not change a result already taken.
std::vector<Logged> ControlsTest::ownerEvents(std::uint32_t event) const {
    std::vector<Logged> found;
    for (const Logged& l : ownerLog()) {
        if (l.event == event) found.push_back(l);
    }
    return found;
}

std::vector<Logged> ControlsTest::dialogEvents(std::uint32_t event) const {
    std::vector<Logged> found;
    for (const Logged& l : dialogLog()) {
        if (l.event == event) found.push_back(l);
    }
    return found;
}

// Splits the first value into control id and notification code: 0x00030002 would give id 2 and
// code 3. The order is kept, which the focus tests rely on.
std::vector<std::pair<std::int32_t, std::uint16_t>> ControlsTest::dialogCommands() const {
    std::vector<std::pair<std::int32_t, std::uint16_t>> commands;
    for (const Logged& l : dialogEvents(event::Command)) commands.emplace_back(lowWord(l.first), highWord(l.first));
    return commands;
}

// Screen coordinates, rounded by integer division: edges at 10 and 21 give 15.
Point ControlsTest::centreOf(WindowHandle window) {
    Rect r;
    getWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Reads the screen itself and drops the top byte, so that the result can be compared with a plain
// rgb() value.
Color ControlsTest::pixelAt(Point p) { return screenPixels().at(p.x, p.y) & 0xFFFFFFu; }

}  // namespace platform::testing
