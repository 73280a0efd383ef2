/*
 * Asks for ad consent with a form built from UI objects and keeps the answer in the plain
 * preferences. The presence of the stored key decides both whether ads may be requested and
 * whether the form is needed. A form request either completes at once or leaves its completion in
 * pending_ until Answer stores the choice, destroys the form and releases it. Completions go
 * through Complete, which posts them to the main thread and drops them if the service has been
 * destroyed by then.
 */
#include "platform/outside/local/local_consent.h"

#include <string>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/services/main_thread.h"
#include "platform/engine/shape.h"
#include "platform/engine/sprite_library.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/ui/ui_canvas.h"
#include "platform/engine/ui/widget.h"

namespace Engine {
namespace {

constexpr const char* kCard = "local_consent_card";
constexpr const char* kButton = "local_consent_button";
constexpr const char* kDim = "local_consent_dim";
constexpr const char* kShield = "local_consent_shield";
const Color kInk = Color::Hex(0x1D2B45);
const Color kMuted = Color::Hex(0x4A5A78);
const Color kAccept = Color::Hex(0x2D9CDB);
const Color kDecline = Color::Hex(0x8A97AD);

using Shapes::RoundedRect;

void RegisterDrawings(World& world) {
  SpriteLibrary& library = SpriteLibrary::Of(world);
  // The card stands for the whole set: once it is registered the other drawings are taken to be
  // there too, so a new drawing must be added in this same function.
  if (library.Has(kCard)) return;
  library.Add(
      {kCard, {RoundedRect({0, 0}, {860, 760}, 44, Color::Hex(0xF7F9FC), Color::Hex(0xC9D3E3), 4)}, {860, 760}});
  // Drawn in white because both buttons share it and each sets its own colour on its Image.
  library.Add({kButton, {RoundedRect({0, 0}, {330, 120}, 60, {1, 1, 1, 1})}, {330, 120}});
  library.Add({kDim, {RoundedRect({0, 0}, {100, 100}, 0, {0.03f, 0.05f, 0.12f, 0.6f})}, {100, 100}});
  Shape shield;
  shield.kind = ShapeKind::Polygon;
  shield.points = {{0, 60}, {50, 40}, {46, -10}, {0, -60}, {-46, -10}, {-50, 40}};
  shield.fill = Color::Hex(0x2D9CDB);
  shield.outline = Color::Hex(0x1B6FA8);
  shield.outlineWidth = 4;
  Shape tick;
  tick.kind = ShapeKind::Polygon;
  // Listed after the shield below, so that the white tick lies on the blue shape. Both use
  // coordinates around the centre of the 120 by 120 drawing.
  tick.points = {{-24, 2}, {-8, -16}, {26, 22}, {18, 30}, {-8, 2}, {-16, 10}};
  tick.fill = {1, 1, 1, 1};
  library.Add({kShield, {shield, tick}, {120, 120}});
}

Object& Node(World& world, Object& parent, const std::string& name, Vec2 at, Vec2 size) {
  Object* node = world.CreateObject(name, &parent);
  node->transform().setLocalPosition({at.x, at.y, 0});
  node->AddComponent<Widget>()->size = size;
  return *node;
}

void Text(Object& node, const std::string& text, float size, Color color, bool bold) {
  Label* label = node.AddComponent<Label>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->bold = bold;
}

}  // namespace

LocalConsentService::LocalConsentService(World& world) : world_(world), alive_(std::make_shared<LiveToken>()) {}

// Posted completions hold their own reference to the token, so they see this change even though
// the service no longer exists.
LocalConsentService::~LocalConsentService() { alive_->alive = false; }

// Only the key's presence counts, not its text: the declined string also makes this true.
bool LocalConsentService::CanRequestAds() { return world_.plainPrefs().HasKey(kAddtlConsentKey); }

// Makes CanRequestAds false again, so the next form request asks anew. A form that is already open
// stays open.
void LocalConsentService::Reset() {
  world_.plainPrefs().DeleteKey(kAddtlConsentKey);
  Log::Info("Consent: stored consent information reset");
}

// An empty completion is accepted and posts nothing, which lets callers hand over pending_ without
// checking it first.
void LocalConsentService::Complete(Completion completion, std::optional<ServiceError> error) {
  if (!completion) return;
  MainThreadDispatcher::Of(world_).Post([alive = alive_, completion = std::move(completion), error] {
    if (alive->alive) completion(error);
  });
}

void LocalConsentService::RequestInfoUpdate(const ConsentRequest&, Completion completion) {
  std::optional<ServiceError> error;
  // Being offline is reported through the completion like a success, never by a direct return, so
  // callers have one path to handle.
  if (world_.app().reachability == Reachability::NotReachable) error = ServiceError{1, "Network unreachable"};
  Complete(std::move(completion), error);
}

void LocalConsentService::LoadAndShowFormIfRequired(Completion onDismissed) {
  if (CanRequestAds()) {
    Complete(std::move(onDismissed), std::nullopt);
    return;
  }
  // One form at a time: a second request takes the open form over.
  Complete(std::move(pending_), std::nullopt);
  pending_ = std::move(onDismissed);
  // The open form's buttons call Answer, which reads pending_ at the time of the click, so
  // replacing pending_ is enough and no second form is built.
  if (form_) return;
  RegisterDrawings(world_);

  Object* root = world_.CreateObject(kFormName);
  world_.DontDestroyOnLoad(root);
  root->AddComponent<UiCanvas>()->sortOrder = kFormSortOrder;
  Object& dim = Node(world_, *root, "Dim", {0, 0}, {3000, 3000});
  dim.AddComponent<Image>()->sprite = kDim;
  dim.GetComponent<Widget>()->raycastTarget = true;

  Object& card = Node(world_, *root, "Card", {0, -80}, {860, 760});
  card.AddComponent<Image>()->sprite = kCard;
  Node(world_, card, "Shield", {0, 270}, {120, 120}).AddComponent<Image>()->sprite = kShield;
  Text(Node(world_, card, "Title", {0, 160}, {780, 80}), "Your privacy matters", 58, kInk, true);
  Text(Node(world_, card, "Body", {0, 60}, {780, 70}), "Spireleap stays free thanks to ads.", 38, kMuted, false);
  Text(Node(world_, card, "Body2", {0, 5}, {780, 70}), "May our ad partners use data", 38, kMuted, false);
  Text(Node(world_, card, "Body3", {0, -50}, {780, 70}), "to show you ads that fit?", 38, kMuted, false);
  Text(Node(world_, card, "Footnote", {0, -120}, {780, 60}), "You can change this later.", 30, kDecline, false);

  struct Choice {
    const char* name;
    const char* caption;
    float x;
    Color color;
    bool accepted;
  };
  // With buttons 330 wide, centres at -190 and 190 cover -355 to -25 and 25 to 355, which leaves a
  // gap of 50 and stays inside the 860 wide card.
  for (const Choice& c :
       {Choice{"Decline", "Decline", -190, kDecline, false}, Choice{"Accept", "Accept", 190, kAccept, true}}) {
    Object& node = Node(world_, card, c.name, {c.x, -260}, {330, 120});
    Image* face = node.AddComponent<Image>();
    face->sprite = kButton;
    face->color = c.color;
    Text(node, c.caption, 50, {1, 1, 1, 1}, true);
    // Copied out because c refers to an element of the temporary list, which is gone by the time a
    // button is clicked.
    const bool accepted = c.accepted;
    node.AddComponent<Button>()->onClick.AddListener(*root, [this, accepted] { Answer(accepted); });
  }
  form_ = root;
  Log::Info("Consent: form shown");
}

void LocalConsentService::Answer(bool accepted) {
  // Stored before the completion is posted, so a caller that checks CanRequestAds in its callback
  // already gets true.
  world_.plainPrefs().SetString(kAddtlConsentKey, accepted ? kAcceptedString : kDeclinedString);
  Log::Info(accepted ? "Consent: accepted" : "Consent: declined");
  // Answer is public and may run with no form open; the choice is then stored all the same and
  // there is nothing to destroy.
  if (Object* open = form_.get()) world_.Destroy(open);
  form_.reset();
  Complete(std::move(pending_), std::nullopt);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly; otherwise
  // the next form request could complete an old caller again.
  pending_ = nullptr;
}

}  // namespace Engine
