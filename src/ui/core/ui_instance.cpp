#include "ui/core/ui_instance.h"

#include <utility>

#include "ui/core/ui_element.h"

namespace tarvin::ui {

namespace {

std::vector<const UiLibraryInstance*>& LiveInstances() {
  static std::vector<const UiLibraryInstance*> instances;
  return instances;
}

}  // namespace

std::vector<const UiElementRecord*> ElementsOnWindow(rt::HWND window) {
  std::vector<const UiElementRecord*> elements;
  for (const UiLibraryInstance* ui : LiveInstances()) {
    for (const auto& record : ui->windows()) {
      if (record == nullptr || record->window != window) continue;
      for (const auto& element : record->elements) elements.push_back(element.get());
    }
  }
  return elements;
}

UiLibraryInstance::UiLibraryInstance(UiLibraryOptions options) : options_(std::move(options)) {
  LiveInstances().push_back(this);
}

UiLibraryInstance::~UiLibraryInstance() {
  std::erase(LiveInstances(), this);
  // Message boxes hold hosts and elements that still need the instance to let go of their windows.
  message_boxes.clear();
  // Window records still present at exit go with their element records. Elements that outlive
  // the instance stop reaching it.
  windows_.clear();
  for (auto& [reference, element] : references_) element->ui_ = nullptr;
}

std::int32_t UiLibraryInstance::AddElementReference(UiElement* element) {
  const std::int32_t reference = next_reference_++;
  references_.emplace(reference, element);
  return reference;
}

void UiLibraryInstance::ForgetElementReference(std::int32_t reference) { references_.erase(reference); }

UiElement* UiLibraryInstance::ElementByReference(std::int32_t reference) const {
  auto it = references_.find(reference);
  return it == references_.end() ? nullptr : it->second;
}

}  // namespace tarvin::ui
