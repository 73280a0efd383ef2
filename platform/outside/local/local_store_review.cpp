/*
 * Shows a rating prompt built from UI objects and reports back when it is dismissed.
 * RequestReviewFlow posts a fixed review info, and LaunchReviewFlow builds the prompt and keeps
 * the completion in pending_. Both buttons lead to Dismiss, which records the answer, destroys the
 * prompt and posts the completion. The completion tells the caller that the flow has ended, not
 * which button was chosen; that is kept in lastAnswer_.
 */
#include "platform/outside/local/local_store_review.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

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

constexpr const char* kCard = "local_review_card";
constexpr const char* kButton = "local_review_button";
constexpr const char* kStar = "local_review_star";
constexpr const char* kDim = "local_review_dim";
constexpr float kPi = 3.14159265358979f;

using Shapes::RoundedRect;

void RegisterDrawings(World& world) {
  SpriteLibrary& library = SpriteLibrary::Of(world);
  // The card is the marker for the whole set, so the drawings have to be registered together here.
  if (library.Has(kCard)) return;
  library.Add({kCard, {RoundedRect({0, 0}, {800, 620}, 48, {1, 1, 1, 1}, Color::Hex(0xCED4DA), 4)}, {800, 620}});
  library.Add({kButton, {RoundedRect({0, 0}, {300, 110}, 55, {1, 1, 1, 1})}, {300, 110}});
  library.Add({kDim, {RoundedRect({0, 0}, {100, 100}, 0, {0, 0, 0, 0.55f})}, {100, 100}});
  Shape star;
  star.kind = ShapeKind::Polygon;
  // Ten points alternate between the tips at radius 40 and the notches at radius 17, one every 36
  // degrees. Starting at 90 degrees puts the first tip straight up at (0, 40); the next point is a
  // notch at 126 degrees, about (-10, 13.8).
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 == 0 ? 40.0f : 17.0f;
    float t = kPi / 2 + i * kPi / 5;
    star.points.push_back({r * std::cos(t), r * std::sin(t)});
  }
  star.fill = Color::Hex(0xFFC93C);
  star.outline = Color::Hex(0xB7791F);
  star.outlineWidth = 3;
  library.Add({kStar, {star}, {90, 90}});
}

Object& Node(World& world, Object& parent, const std::string& name, Vec2 at, Vec2 size) {
  Object* node = world.CreateObject(name, &parent);
  node->transform().setLocalPosition({at.x, at.y, 0});
  node->AddComponent<Widget>()->size = size;
  return *node;
}

Label& Text(Object& node, const std::string& text, float size, Color color, bool bold) {
  Label* label = node.AddComponent<Label>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->bold = bold;
  return *label;
}

}  // namespace

void LocalStoreReview::RequestReviewFlow(std::function<void(const ReviewFlowRequest&)> completion) {
  // The lambda captures the completion and nothing of this object, so it needs no check that the
  // service is still alive. The completion is called without a test, so it must not be empty.
  MainThreadDispatcher::Of(world_).Post([completion = std::move(completion)] {
    ReviewFlowRequest answer;
    answer.info = ReviewInfo{"local-review"};
    completion(answer);
  });
}

void LocalStoreReview::LaunchReviewFlow(const ReviewInfo&,
                                        std::function<void(const std::optional<ServiceError>&)> completion) {
  // A prompt that is still open counts as "not now". This has to happen before pending_ is
  // overwritten below, or the earlier caller would never get its completion.
  if (prompt_) Dismiss(false);
  RegisterDrawings(world_);
  pending_ = std::move(completion);

  Object* root = world_.CreateObject(kPromptName);
  // A scene change under the prompt must not take it away before it is answered.
  world_.DontDestroyOnLoad(root);
  root->AddComponent<UiCanvas>()->sortOrder = kPromptSortOrder;
  Object& dim = Node(world_, *root, "Dim", {0, 0}, {3000, 3000});
  dim.AddComponent<Image>()->sprite = kDim;
  dim.GetComponent<Widget>()->raycastTarget = true;

  Object& card = Node(world_, *root, "Card", {0, 0}, {800, 620});
  card.AddComponent<Image>()->sprite = kCard;
  Text(Node(world_, card, "Title", {0, 200}, {720, 90}), "Enjoying Spireleap?", 62, Color::Hex(0x212529), true);
  Text(Node(world_, card, "Detail", {0, 110}, {720, 70}), "Tap Rate to leave a review in the store.", 38,
       Color::Hex(0x495057), false);
  // Subtracting 2 centres the row: the five stars sit at x = -200, -100, 0, 100 and 200, and are
  // named Star1 to Star5.
  for (int i = 0; i < 5; ++i)
    Node(world_, card, "Star" + std::to_string(i + 1), {(i - 2) * 100.0f, 0}, {90, 90}).AddComponent<Image>()->sprite =
        kStar;

  struct Choice {
    const char* name;
    const char* caption;
    float x;
    Color color;
    bool rated;
  };
  // Buttons 300 wide centred at -170 and 170 cover -320 to -20 and 20 to 320, leaving a gap of 40
  // between them.
  for (const Choice& c : {Choice{"NotNow", "Not now", -170, Color::Hex(0xADB5BD), false},
                          Choice{"Rate", "Rate", 170, Color::Hex(0x3A86FF), true}}) {
    Object& node = Node(world_, card, c.name, {c.x, -190}, {300, 110});
    Image* face = node.AddComponent<Image>();
    face->sprite = kButton;
    // The shared button drawing is white, so the colour that tells the two buttons apart is set
    // here.
    face->color = c.color;
    Text(node, c.caption, 50, {1, 1, 1, 1}, true);
    // The listener outlives the temporary list that c refers to, so it captures this copy of the
    // flag.
    const bool rated = c.rated;
    node.AddComponent<Button>()->onClick.AddListener(*root, [this, rated] { Dismiss(rated); });
  }
  prompt_ = root;
}

void LocalStoreReview::Dismiss(bool rated) {
  lastAnswer_ = rated;
  Log::Info(rated ? "Store review prompt: rated" : "Store review prompt: not now");
  // The prompt may no longer exist, in which case only the answer and the completion are left to
  // handle.
  if (Object* open = prompt_.get()) world_.Destroy(open);
  prompt_.reset();
  // The completion is taken out of pending_ first and emptied there, so a second Dismiss posts
  // nothing and each caller is answered once. An empty completion is skipped.
  if (auto completion = std::move(pending_)) {
    pending_ = nullptr;
    // Posted instead of called here, so the caller's code does not run inside the button's click
    // handler. Both answers complete without an error.
    MainThreadDispatcher::Of(world_).Post([completion = std::move(completion)] { completion(std::nullopt); });
  }
}

}  // namespace Engine
