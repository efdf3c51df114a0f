#pragma once
// The component base: an owner that frees what it owns, and the destroying state that components
// read.
#include <vector>

// The base of every object that can be an event's Sender.
class TObject {
 public:
  virtual ~TObject() = default;
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // Frees a component the way its owner does: BeforeDestruction, while the whole object still
  // exists, then the destructor. Null is ignored.
  static void Free(TComponent* component);

  TComponent* Owner() const { return owner_; }
  const std::vector<TComponent*>& Components() const { return components_; }

  // The component, or its owner, is being freed; set on it and everything it owns before any
  // of them is torn down.
  bool Destroying() const { return destroying_; }

  // Frees every owned component, the last created first.
  void DestroyComponents();

 protected:
  // Marks this component and every component it owns, recursively, as being destroyed.
  void MarkDestroying();
  // Runs before the destructor when the component is freed through Free or by its owner: the
  // place for work that needs the derived parts of the object (a form's OnDestroy).
  virtual void BeforeDestruction() { MarkDestroying(); }

 private:
  void RemoveComponent(TComponent* component);

  TComponent* owner_;
  std::vector<TComponent*> components_;
  bool destroying_ = false;
};
