#pragma once
// Where every arena puts things: centred on x = 0, side walls near x = ±5, fighters standing on
// ground near y = 0.5. Bots, hazards, bullets and shadows read these rather than their own copies.
struct VkArenaGeometry {
  static constexpr float SIDE_WALL_X = 5.0f;  // |x| of the side walls
  static constexpr float GROUND_Y = 0.5f;     // where fighters and hazards stand
  // Where shadows lie: a hair above the ground, so that they draw over the floor's edge.
  static constexpr float SHADOW_Y = GROUND_Y + 0.001f;
  // The seven columns a chicken can fall in (x = i * 1.5 - 4.5), which the bots also pick safe
  // spots from.
  static constexpr int LANE_COUNT = 7;
  static constexpr float LANE_STEP = 1.5f;
  static constexpr float FIRST_LANE_X = -(LANE_COUNT - 1) / 2 * LANE_STEP;

  static constexpr float LaneX(int pIndex) { return pIndex * LANE_STEP + FIRST_LANE_X; }
};
