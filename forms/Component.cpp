/*
 * Keeps the ownership tree: a component enters its owner's list when constructed and leaves it
 * when destroyed, so either end may be freed first.
 */
#include "forms/Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  MarkDestroying();
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::Free(TComponent* component) {
  if (!component) return;
  component->BeforeDestruction();
  delete component;
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* component = components_.back();
    components_.pop_back();
    // Unlinked on both sides before it is freed, so its destructor does not come back to search
    // this list.
    component->owner_ = nullptr;
    Free(component);
  }
}

void TComponent::MarkDestroying() {
  destroying_ = true;
  for (TComponent* component : components_) component->MarkDestroying();
}

void TComponent::RemoveComponent(TComponent* component) {
  components_.erase(std::remove(components_.begin(), components_.end(), component),
                    components_.end());
}
