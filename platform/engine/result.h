// What an engine operation that can fail gives back: its value, or why it failed, in words
// that name what and where (the caller decides whether to log it, show it or end with it).
//
//   Result<std::string> text = ReadSomething(path);
//   if (!text) return Fail("the rig " + name + ": " + text.reason());
//   Use(*text);
//
// `Result<>` carries no value, only success or the reason. An error type other than Failure
// (one that also says which kind of failure it was) derives from Failure.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace Engine {

struct Failure {
  std::string reason;
};

// The failure of any Result: `return Fail("no such file");`.
inline Failure Fail(std::string reason) { return Failure{std::move(reason)}; }

template <class T = void, class E = Failure>
class [[nodiscard]] Result {
  static_assert(std::is_base_of_v<Failure, E>, "an error says its reason");

 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}
  // A plain failure given where the error type says more: the rest of it is its default.
  template <class F = E, class = std::enable_if_t<!std::is_same_v<F, Failure>>>
  Result(Failure failure) : state_(std::in_place_index<1>, E{std::move(failure)}) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // The value; only when ok().
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Why it failed; only when !ok().
  const E& error() const { return std::get<1>(state_); }
  const std::string& reason() const { return error().reason; }

 private:
  std::variant<T, E> state_;
};

template <class E>
class [[nodiscard]] Result<void, E> {
  static_assert(std::is_base_of_v<Failure, E>, "an error says its reason");

 public:
  Result() = default;
  Result(E error) : failed_(true), error_(std::move(error)) {}
  template <class F = E, class = std::enable_if_t<!std::is_same_v<F, Failure>>>
  Result(Failure failure) : failed_(true), error_{std::move(failure)} {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const E& error() const { return error_; }
  const std::string& reason() const { return error_.reason; }

 private:
  bool failed_ = false;
  E error_;
};

// Success of a Result<>.
inline Result<> Ok() { return {}; }

}  // namespace Engine
