/*
 * Ties the effect components to the reflection registry: each RegisterType chain gives a class its
 * registered name, links names to data members with Field and, for a few classes, links names to
 * callable methods with Op. One public function does it all, and a static flag limits the work to
 * the first call. Private members and static constants have no entry.
 */
#include "effects/register_effects_types.h"

#include "platform/physics/layer_mask_codec.h"
#include "platform/render/register_render_types.h"
#include "platform/render/render_codecs.h"

#include "effects/bloom_effect.h"
#include "effects/distortion.h"
#include "effects/force_grass_distance_in_editor.h"
#include "effects/glitch_effect.h"
#include "effects/keep_on_surface.h"
#include "effects/lense_dirt.h"
#include "effects/look_up_script.h"
#include "effects/pixel_map.h"
#include "effects/place_on_surface_at_start.h"
#include "effects/post_effects.h"
#include "effects/radial_blur.h"
#include "effects/shape_creator.h"
#include "effects/spawn_in_area.h"
#include "effects/terrain_quality_settings.h"
#include "effects/tree_explosion.h"

namespace game {

using platform::RegisterType;

void RegisterEffectsTypes() {
  static bool done = false;
  if (done) return;
  // Set before the registrations start, so a nested call made while they run returns at once, just
  // as a later call does.
  done = true;
  // The render types go in ahead of the components, several of which have fields that hold render
  // types such as materials.
  platform::render::RegisterRenderTypes();
  // The eight entries cover every non-static data member that is public. The private warned_ flag
  // stays out, so whether the missing material was already logged is not part of the registered
  // data.
  RegisterType<RadialBlur>("RadialBlur")
      .Field("blurMaterial", &RadialBlur::blurMaterial)
      .Field("blurAmount", &RadialBlur::blurAmount)
      .Field("grayAmount", &RadialBlur::grayAmount)
      .Field("sampleAmount", &RadialBlur::sampleAmount)
      .Field("samplesProperty", &RadialBlur::samplesProperty)
      .Field("blurProperty", &RadialBlur::blurProperty)
      .Field("grayProperty", &RadialBlur::grayProperty)
      .Field("depth", &RadialBlur::depth);
  // The name string and the member pointer are separate arguments. If a member such as
  // filerProperty is renamed, the compiler forces a change to the pointer only; the registered
  // name stays the same until the string is edited too.
  RegisterType<BloomEffect>("BloomEffect")
      .Field("lenseDirt", &BloomEffect::lenseDirt)
      .Field("bloomShader", &BloomEffect::bloomShader)
      .Field("colorTint", &BloomEffect::colorTint)
      .Field("intensity", &BloomEffect::intensity)
      .Field("iterations", &BloomEffect::iterations)
      .Field("threshold", &BloomEffect::threshold)
      .Field("softThreshold", &BloomEffect::softThreshold)
      .Field("chromatic", &BloomEffect::chromatic)
      .Field("radius", &BloomEffect::radius)
      .Field("hardness", &BloomEffect::hardness)
      .Field("debug", &BloomEffect::debug)
      .Field("colorProperty", &BloomEffect::colorProperty)
      .Field("filerProperty", &BloomEffect::filerProperty)
      .Field("intensityProperty", &BloomEffect::intensityProperty)
      .Field("chromaticProperty", &BloomEffect::chromaticProperty)
      .Field("radiusProperty", &BloomEffect::radiusProperty)
      .Field("hardnessProperty", &BloomEffect::hardnessProperty)
      .Field("depth", &BloomEffect::depth);
  // The property field is registered as dirtProperty, the same name LenseDirt uses below; the
  // class in the member pointer keeps the two apart.
  RegisterType<GlitchEffect>("GlitchEffect")
      .Field("glitchMat", &GlitchEffect::glitchMat)
      .Field("glitch", &GlitchEffect::glitch)
      .Field("dirtProperty", &GlitchEffect::dirtProperty);
  RegisterType<LenseDirt>("LenseDirt")
      .Field("PostProcessMat", &LenseDirt::PostProcessMat)
      .Field("dirtAmount", &LenseDirt::dirtAmount)
      .Field("dirtProperty", &LenseDirt::dirtProperty);
  RegisterType<LookUpScript>("LookUpScript")
      .Field("lutMaterial", &LookUpScript::lutMaterial)
      .Field("lutAmount", &LookUpScript::lutAmount)
      .Field("LutProperty", &LookUpScript::LutProperty);
  RegisterType<Distortion>("Distortion").Field("mat", &Distortion::mat);
  // Eleven entries: a material, an amount and a property name for each of the three passes, plus
  // the sample count and its property name, which belong to the blur.
  RegisterType<PostEffects>("PostEffects")
      .Field("blurMaterial", &PostEffects::blurMaterial)
      .Field("blurAmount", &PostEffects::blurAmount)
      .Field("sampleAmount", &PostEffects::sampleAmount)
      .Field("samplesProperty", &PostEffects::samplesProperty)
      .Field("blurProperty", &PostEffects::blurProperty)
      .Field("dirtAmount", &PostEffects::dirtAmount)
      .Field("dirtMaterial", &PostEffects::dirtMaterial)
      .Field("dirtProperty", &PostEffects::dirtProperty)
      .Field("glitch", &PostEffects::glitch)
      .Field("glitchMat", &PostEffects::glitchMat)
      .Field("glitchProperty", &PostEffects::glitchProperty);

  // Registered by name alone, as it has no fields: its quality table is a constant in its source
  // file and the level is read when the component starts.
  RegisterType<TerrainQualitySettings>("TerrainQualitySettings");
  RegisterType<ForceGrassDistanceInEditor>("ForceGrassDistanceInEditor")
      .Field("distance", &ForceGrassDistanceInEditor::distance)
      .Field("terrain", &ForceGrassDistanceInEditor::terrain);
  // The three field names are the same as those of PlaceOnSurfaceAtStart below, but each chain
  // points at its own class, so an edit to one does not carry over to the other.
  RegisterType<KeepOnSurface>("KeepOnSurface")
      .Field("PivotOffset", &KeepOnSurface::PivotOffset)
      .Field("RayOffset", &KeepOnSurface::RayOffset)
      .Field("GroundLayer", &KeepOnSurface::GroundLayer);
  RegisterType<PlaceOnSurfaceAtStart>("PlaceOnSurfaceAtStart")
      .Field("PivotOffset", &PlaceOnSurfaceAtStart::PivotOffset)
      .Field("RayOffset", &PlaceOnSurfaceAtStart::RayOffset)
      .Field("GroundLayer", &PlaceOnSurfaceAtStart::GroundLayer);
  // kMaxAttempts has no entry, so the number of tries is fixed when the program is built. The Op
  // makes the placement callable by name with the object to place as its argument.
  RegisterType<SpawnInArea>("SpawnInArea")
      .Field("SpawnMap", &SpawnInArea::SpawnMap)
      .Field("Offset", &SpawnInArea::Offset)
      .Field("AboveGround", &SpawnInArea::AboveGround)
      .Field("TerrainOnly", &SpawnInArea::TerrainOnly)
      .Op("RandomPositionOnTerrain", &SpawnInArea::RandomPositionOnTerrain);
  // DeadReplace and Explosion are template names held as strings, and an empty one turns that
  // spawn off. The Op reaches Explode() directly, without going through the key test in OnFrame.
  RegisterType<TreeExplosion>("TreeExplosion")
      .Field("BlastRange", &TreeExplosion::BlastRange)
      .Field("BlastForce", &TreeExplosion::BlastForce)
      .Field("DeadReplace", &TreeExplosion::DeadReplace)
      .Field("Explosion", &TreeExplosion::Explosion)
      .Op("Explode", &TreeExplosion::Explode);
  // Changing shapes through its field does not rebuild anything in the component; the mesh follows
  // only when UpdateMeshDisplay is called.
  RegisterType<ShapeCreator>("ShapeCreator")
      .Field("meshFilter", &ShapeCreator::meshFilter)
      .Field("shapes", &ShapeCreator::shapes)
      .Field("showShapesList", &ShapeCreator::showShapesList)
      .Field("handleRadius", &ShapeCreator::handleRadius)
      .Op("UpdateMeshDisplay", &ShapeCreator::UpdateMeshDisplay);
}

}  // namespace game
