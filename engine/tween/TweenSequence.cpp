// Sequences: a timeline of child tweens and callbacks. A step of the timeline from one time to
// another touches, in timeline order (reversed when a yoyo loop runs back), the children whose
// place it crosses, so a frame that spans several of them still leaves each at the right value
// and runs each callback once, in order.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenSlot.h"
#include "engine/tween/Tweens.h"

namespace dl {

namespace {

// The child's whole stay on the timeline: its delay once, then every loop. Delay 0.5, duration 2
// and 3 loops give 6.5; a negative loop count is taken as one loop.
double childLength(const TweenSlot& c) {
  return c.delay + static_cast<double>(c.duration) * std::max(1, c.loops);
}

// Stable insertion sort: a sequence holds a handful of items, and this never allocates.
template <typename Less>
void sortItems(std::vector<SequenceItem>& items, Less less) {
  for (std::size_t i = 1; i < items.size(); ++i)
    for (std::size_t j = i; j > 0 && less(items[j], items[j - 1]); --j) std::swap(items[j - 1], items[j]);
}

}  // namespace

// ---- building ---------------------------------------------------------------------------------

bool Tweens::addToSequence(const Sequence& seq, const Tween& child, int placement, float at) {
  TweenSlot* s = live(seq);
  if (!s || s->kind != TweenKind::Sequence) return false;
  // visitSpan keeps references into items while callbacks run, so the list must not grow once the
  // sequence has begun.
  if (s->started) {
    log::warn("tween sequence: cannot add to a sequence that has begun");
    return false;
  }
  TweenSlot* c = live(child);
  if (!c) {
    log::warn("tween sequence: the tween to add has ended or was killed");
    return false;
  }
  if (c == s || c->kind == TweenKind::Sequence) {
    log::warn("tween sequence: sequences do not nest");
    return false;
  }
  if (c->parent != kNoSlot) {
    log::warn("tween sequence: the tween is already in a sequence");
    return false;
  }
  // The elapsed test also catches a tween still waiting in its delay, which has counted time
  // without being started.
  if (c->started || c->elapsed > 0.0) {
    log::warn("tween sequence: the tween is already running on its own");
    return false;
  }
  if (c->loops < 0) {
    log::warn("tween sequence: a tween looping forever plays once inside a sequence");
    c->loops = 1;
  }
  // The parent mark makes lateFrame and killAll pass the child over, and runningDirty_ has
  // leaveBusy drop its entry from running_. From here the sequence drives it.
  c->parent = seq.index_;
  c->parentGeneration = seq.generation_;
  runningDirty_ = true;
  SequenceItem item;
  item.kind = SequenceItem::Kind::Tween;
  item.placement = static_cast<SequenceItem::Placement>(placement);
  item.at = at;
  item.index = child.index_;
  item.generation = child.generation_;
  item.added = static_cast<std::uint32_t>(s->items.size());
  s->items.push_back(std::move(item));
  return true;
}

Sequence& Sequence::append(Tween tween) {
  if (owner_) owner_->addToSequence(*this, tween, static_cast<int>(SequenceItem::Placement::Append), 0.0f);
  return *this;
}

Sequence& Sequence::join(Tween tween) {
  if (owner_) owner_->addToSequence(*this, tween, static_cast<int>(SequenceItem::Placement::Join), 0.0f);
  return *this;
}

Sequence& Sequence::insert(float atSeconds, Tween tween) {
  if (owner_)
    owner_->addToSequence(*this, tween, static_cast<int>(SequenceItem::Placement::Insert),
                          std::max(0.0f, atSeconds));
  return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
  TweenSlot* s = owner_ ? owner_->live(*this) : nullptr;
  if (s && !s->started) {
    SequenceItem item;
    item.kind = SequenceItem::Kind::Interval;
    item.at = std::max(0.0f, seconds);
    item.added = static_cast<std::uint32_t>(s->items.size());
    s->items.push_back(std::move(item));
  }
  return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
  TweenSlot* s = owner_ ? owner_->live(*this) : nullptr;
  if (s && !s->started) {
    SequenceItem item;
    item.kind = SequenceItem::Kind::Callback;
    item.callback = std::move(callback);
    item.added = static_cast<std::uint32_t>(s->items.size());
    s->items.push_back(std::move(item));
  }
  return *this;
}

// Places every item on the timeline in the order they were added, then orders them by start
// (equal starts keep the order they were added in).
void Tweens::layout(TweenSlot& seq) {
  // duration() may already have laid out and sorted by start, with more items added since, so the
  // order of adding is restored before placing again.
  sortItems(seq.items, [](const SequenceItem& a, const SequenceItem& b) { return a.added < b.added; });
  double end = 0.0, last = 0.0;
  for (SequenceItem& it : seq.items) {
    // Append A of 1 s, join B of 2 s, append C: A and B start at 0, end becomes 2 and C starts at
    // 2.
    double start = end, length = 0.0;
    switch (it.kind) {
      case SequenceItem::Kind::Interval:
        length = it.at;
        break;
      case SequenceItem::Kind::Callback:
        break;
      case SequenceItem::Kind::Tween: {
        const TweenSlot& c = slotAt(it.index);
        // A child killed before the start keeps its item but takes no time; the generation tells
        // it from a newer tween in the same slot.
        if (c.active && c.generation == it.generation) length = childLength(c);
        if (it.placement == SequenceItem::Placement::Join) start = last;
        if (it.placement == SequenceItem::Placement::Insert) start = it.at;
        break;
      }
    }
    it.start = start;
    it.length = length;
    last = start;
    end = std::max(end, start + length);
  }
  seq.timeline = end;
  sortItems(seq.items, [](const SequenceItem& a, const SequenceItem& b) { return a.start < b.start; });
}

// ---- playing ----------------------------------------------------------------------------------

void Tweens::resetChildPasses(TweenSlot& seq) {
  for (SequenceItem& it : seq.items) it.doneThisPass = false;
}

void Tweens::rewindChildren(TweenSlot& seq) {
  // Last first, so the earliest child's start value is what remains on a shared target.
  for (std::size_t k = seq.items.size(); k-- > 0;) {
    const SequenceItem& it = seq.items[k];
    if (it.kind != SequenceItem::Kind::Tween) continue;
    TweenSlot& c = slotAt(it.index);
    // Local time equal to the delay puts a child with a non-zero duration at progress 0. Children
    // not yet started are left out, since evaluating one could capture its start value too early.
    if (c.active && c.generation == it.generation && c.started && alive(c)) evaluate(c, c.delay);
  }
}

// Walks from one time to the other in either direction, and returns false once a callback has
// ended the sequence; callers must then leave it alone. With children at 0 to 1 and 1 to 2, a step
// from 0.8 to 1.3 becomes 0.8 to 1 and 1 to 1.3, so the first reaches its end before the second
// takes its start value.
bool Tweens::visit(std::uint32_t index, double from, double to, bool includeFrom) {
  // Split the step at every start, end and callback inside it, so what happens within one
  // long frame still happens in timeline order.
  const bool forward = to >= from;
  double at = from;
  bool first = true;
  do {
    double next = to;
    for (const SequenceItem& it : slotAt(index).items) {
      for (double t : {it.start, it.start + it.length}) {
        if (forward ? (t > at && t < next) : (t < at && t > next)) next = t;
      }
    }
    // Only the first piece may include its start; a later one would run a callback at the split a
    // second time.
    if (!visitSpan(index, at, next, first && includeFrom)) return false;
    at = next;
    first = false;
  } while (at != to);
  return true;
}

bool Tweens::visitSpan(std::uint32_t index, double from, double to, bool includeFrom) {
  TweenSlot& seq = slotAt(index);
  // release changes the generation, so comparing it after a callback shows whether that callback
  // killed the sequence.
  const std::uint32_t generation = seq.generation;
  const bool forward = to >= from;
  const std::size_t n = seq.items.size();
  for (std::size_t step = 0; step < n; ++step) {
    SequenceItem& it = seq.items[forward ? step : n - 1 - step];
    if (it.kind == SequenceItem::Kind::Interval) continue;
    if (it.kind == SequenceItem::Kind::Callback) {
      const double at = it.start;
      // The start is excluded and the end included, so two adjoining steps run a callback on their
      // border once. includeFrom is for time 0, which no earlier step has covered.
      const bool crossed =
          forward ? ((at > from || (includeFrom && at == from)) && at <= to) : (at < from && at >= to);
      if (crossed && it.callback) {
        it.callback();
        if (seq.generation != generation) return false;
      }
      continue;
    }
    TweenSlot& c = slotAt(it.index);
    const std::uint32_t childGeneration = it.generation;
    if (!c.active || c.generation != childGeneration) continue;
    if (!alive(c)) {
      release(it.index);
      continue;
    }
    const double start = it.start, end = it.start + it.length;
    double local;
    if (forward) {
      // A finished child is left alone for the rest of the pass. The next span begins exactly at
      // its end, and would otherwise write the end value and run onComplete again.
      if (it.doneThisPass || start > to || end < from) continue;
      local = std::min(to - start, it.length);
    } else {
      if (!c.started || start > from || end < to) continue;
      // Running back into the child's own delay still leaves it at its start value.
      local = std::max(std::clamp(to - start, 0.0, it.length), static_cast<double>(c.delay));
    }
    const bool done = evaluate(c, local);
    if (c.started && c.onUpdate) {
      c.onUpdate();
      if (seq.generation != generation) return false;
    }
    if (forward && done && c.active && c.generation == childGeneration) {
      it.doneThisPass = true;
      if (c.onComplete) {
        c.onComplete();
        if (seq.generation != generation) return false;
      }
    }
  }
  return true;
}

// After the layout, visits the single point 0, which runs the callbacks there and lets children
// without a delay take their start values. started is set first, so those callbacks cannot add
// items.
void Tweens::startSequence(TweenSlot& seq, std::uint32_t index) {
  layout(seq);
  seq.started = true;
  seq.loop = 0;
  seq.position = 0.0;
  resetChildPasses(seq);
  visit(index, 0.0, 0.0, true);
}

// Spends dt on the timeline, over as many loops as it covers. At 0.9 on a timeline of 1, a dt of
// 0.3 uses 0.1 to finish the loop and carries 0.2 into the next: Restart lands at 0.2, Yoyo at
// 0.8.
void Tweens::advanceSequence(std::uint32_t index, double dt) {
  TweenSlot& s = slotAt(index);
  const std::uint32_t generation = s.generation;
  s.elapsed += dt;
  if (s.elapsed < s.delay) return;
  double left = dt;
  if (!s.started) {
    startSequence(s, index);
    if (s.generation != generation) return;
    // Only time past the delay counts: delay 0.5 and elapsed 0.7 leave 0.2, whatever dt was.
    left = s.elapsed - s.delay;
  }
  const int loops = s.loops < 0 ? -1 : std::max(1, s.loops);
  const double length = s.timeline;
  bool done = length <= 0.0;  // nothing but callbacks at 0, run when it began
  while (!done) {
    const bool backward = s.loopType == LoopType::Yoyo && s.loop % 2 == 1;
    const double progress = backward ? length - s.position : s.position;
    const double room = length - progress;
    if (left < room - kTimeTolerance) {
      const double next = backward ? s.position - left : s.position + left;
      if (!visit(index, s.position, next, false)) return;
      s.position = next;
      break;
    }
    const double loopEnd = backward ? 0.0 : length;
    if (!visit(index, s.position, loopEnd, false)) return;
    s.position = loopEnd;
    // Clamped because the tolerance can end a loop slightly early, when room is a little larger
    // than left.
    left = std::max(0.0, left - room);
    ++s.loop;
    if (loops > 0 && s.loop >= loops) {
      done = true;
      break;
    }
    resetChildPasses(s);
    if (s.loopType == LoopType::Restart) {
      rewindChildren(s);
      s.position = 0.0;
      // The step that closed the loop stopped at its end, so whatever sits at 0 gets its visit
      // now. A yoyo turns round in place and needs none.
      if (!visit(index, 0.0, 0.0, true)) return;
    }
    if (left <= 0.0) break;
  }
  if (s.onUpdate) {
    s.onUpdate();
    if (s.generation != generation) return;
  }
  if (done) {
    release(index);
    if (s.onComplete) s.onComplete();
  }
}

// Jumps to where the last loop ends without playing the loops between: it finishes the current
// pass, then runs one more if that pass ends on the wrong side. Yoyo with 2 loops, still in the
// first, goes forward to the end and then back to 0. An endless sequence stops at the far end.
void Tweens::completeSequence(std::uint32_t index) {
  TweenSlot& s = slotAt(index);
  const std::uint32_t generation = s.generation;
  if (!s.started) {
    s.elapsed = std::max(s.elapsed, static_cast<double>(s.delay));
    startSequence(s, index);
    if (s.generation != generation) return;
  }
  const double length = s.timeline;
  if (length > 0.0) {
    const int loops = s.loops < 0 ? -1 : std::max(1, s.loops);
    const bool yoyo = s.loopType == LoopType::Yoyo;
    const bool endsBackward = yoyo && loops > 0 && loops % 2 == 0;
    const bool backward = yoyo && s.loop % 2 == 1;
    const double here = backward ? 0.0 : length;
    if (!visit(index, s.position, here, false)) return;
    if (backward != endsBackward) {
      resetChildPasses(s);
      if (!visit(index, here, backward ? length : 0.0, false)) return;
    }
  }
  if (s.onUpdate) {
    s.onUpdate();
    if (s.generation != generation) return;
  }
  release(index);
  if (s.onComplete) s.onComplete();
}

}  // namespace dl
