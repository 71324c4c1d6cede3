/*
 * Draws low-poly figures with GPU instancing, from model descriptions read at start-up. Starting
 * builds one static mesh per model and may render portraits into an atlas. For a frame, prepare
 * poses the live renderers into mData and uploads it; draw then culls the figures against a view
 * and issues one instanced call per model with something visible. mOrder, mFigures and the blocks
 * of mData run in parallel, so one figure index addresses all three. prepare has to run before
 * draw and attachPoint, since both read what it left behind.
 */
#include "engine/render/ModelLayer.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Lighting.h"
#include "engine/render/ModelRenderer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace eng::render {

namespace {

// Texels (RGBA32F) per figure: the joint matrices by column, then the tint, then flash/opacity/mask.
constexpr int JOINT_TEXELS = static_cast<int>(JOINT_COUNT) * 4;
// 15 joints take 60 texels and the two extra texels make 62, so 2 of the 64 stay spare. A
// sixteenth joint would need 66 and stop the build at the assert below. Code that reads the buffer
// has to step by the same stride.
constexpr int TEXELS_PER_FIGURE = 64;
static_assert(JOINT_TEXELS + 2 <= TEXELS_PER_FIGURE);
constexpr size_t FLOATS_PER_FIGURE = TEXELS_PER_FIGURE * 4;

// Indexed by joint. A parent must come before its children, because poseJoints fills its output in
// one forward pass. The weapon, for example, hangs from arm_r, then torso, hips and root.
constexpr std::array<int, JOINT_COUNT> JOINT_PARENTS{-1,                       // root
                                                     jointIndex(Joint::Root),  // hips
                                                     jointIndex(Joint::Hips),  // torso
                                                     jointIndex(Joint::Torso), // head
                                                     jointIndex(Joint::Torso), // arm_l
                                                     jointIndex(Joint::Torso), // arm_r
                                                     jointIndex(Joint::Hips),  // leg_l
                                                     jointIndex(Joint::Hips),  // leg_r
                                                     jointIndex(Joint::ArmR),  // weapon
                                                     jointIndex(Joint::Torso), // back
                                                     jointIndex(Joint::Root),  // turret
                                                     jointIndex(Joint::Root),  // rotor
                                                     jointIndex(Joint::Root),  // wheels
                                                     jointIndex(Joint::Root),  // track_l
                                                     jointIndex(Joint::Root)}; // track_r

constexpr int PORTRAIT_SIZE = 128;
const Color PORTRAIT_TINT{lighting::BLUE_TEAM.x, lighting::BLUE_TEAM.y, lighting::BLUE_TEAM.z, 1};

// The joints' world matrices: pObject times each joint's pose about its rest pivot, down the joint tree.
void poseJoints(const Mat4& pObject, const ModelDescription& pModel, const PoseOutput& pPose, Mat4* pOut) {
    for (size_t j = 0; j < JOINT_COUNT; ++j) {
        const JointPose& p = pPose.joints[j];
        const Vec3 pivot = pModel.pivots[j];
        // Built without translation, so transforming the pivot shows where rotation and scale
        // alone would carry it. The translation set below brings the pivot back to its rest place
        // plus the offset. With pivot (0, 1, 0), scale 2 and no offset, moved is (0, 2, 0), the
        // translation becomes (0, -1, 0) and the pivot lands on (0, 1, 0) again.
        Mat4 local = Mat4::trs({}, p.rotation, p.scale);
        const Vec3 moved = local.transformPoint(pivot);
        local.m[12] = pivot.x + p.offset.x - moved.x;
        local.m[13] = pivot.y + p.offset.y - moved.y;
        local.m[14] = pivot.z + p.offset.z - moved.z;
        const int parent = JOINT_PARENTS[j];
        // The parent's entry is already final here thanks to the order of JOINT_PARENTS. The root
        // has no parent and takes the object's matrix instead.
        pOut[j] = (parent < 0 ? pObject : pOut[parent]) * local;
    }
}

// A GL view for an eye at pEye looking at pTarget (y up), in the engine's left-handed frame.
Mat4 lookAt(Vec3 pEye, Vec3 pTarget) {
    // The view direction must not be vertical: its cross product with up would vanish and leave no
    // right axis.
    const Vec3 f = (pTarget - pEye).normalized();
    const Vec3 r = Vec3::up().cross(f).normalized();
    const Vec3 u = f.cross(r);
    Mat4 v;
    // The third row is the negated forward axis because GL looks down negative z. This flips
    // handedness and with it the winding on screen; drawKinds takes clockwise triangles as front
    // faces.
    const Vec3 rows[3] = {r, u, f * -1.0f};
    for (int i = 0; i < 3; ++i) {
        v.at(i, 0) = rows[i].x, v.at(i, 1) = rows[i].y, v.at(i, 2) = rows[i].z;
        // Minus the axis dotted with the eye moves the eye to the origin of view space.
        v.at(i, 3) = -rows[i].dot(pEye);
    }
    return v;
}

// False when the sphere lies wholly outside one of the six clip planes of pViewProjection.
bool sphereVisible(const Mat4& pViewProjection, Vec3 pCenter, float pRadius) {
    // Each plane is the matrix's w row plus or minus its x, y or z row. Plane 3, for example,
    // gives row 1 with sign -1, which is w - y >= 0, the top of the view.
    for (int plane = 0; plane < 6; ++plane) {
        const int row = plane / 2;
        const float sign = plane % 2 == 0 ? 1.0f : -1.0f;
        const Vec3 n{pViewProjection.at(3, 0) + sign * pViewProjection.at(row, 0),
                     pViewProjection.at(3, 1) + sign * pViewProjection.at(row, 1),
                     pViewProjection.at(3, 2) + sign * pViewProjection.at(row, 2)};
        const float d = pViewProjection.at(3, 3) + sign * pViewProjection.at(row, 3);
        // The normal is not unit length, so the radius is scaled by its length instead of dividing
        // the plane through. A sphere near a corner of the view can pass all six tests and still
        // be out of sight; that costs a draw but loses no figure.
        if (n.dot(pCenter) + d < -pRadius * n.length()) return false;
    }
    return true;
}

} // namespace

ModelLayer::ModelLayer(Renderer& pRenderer) : mRenderer(pRenderer) {}

// The renderer owns this layer and its list of sources: both go together.
ModelLayer::~ModelLayer() = default;

// Needs a current GL context. The order matters: portraits are drawn through drawSingle, which
// needs the kinds, the program and mSingleStore to exist. On failure pError names the cause, and
// kinds loaded before it stay in mKinds.
bool ModelLayer::start(std::string& pError) {
    const auto index = mRenderer.engine().resources().loadText("models/index.json");
    if (!index) {
        pError = "models/index.json: missing";
        return false;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // which the next test catches.
    const nlohmann::json list = nlohmann::json::parse(*index, nullptr, false);
    if (list.is_discarded() || !list.is_object() || !list.contains("models") || !list["models"].is_array()) {
        pError = "models/index.json: models: expected an array of names";
        return false;
    }
    for (const auto& name : list["models"]) {
        if (!name.is_string()) {
            pError = "models/index.json: models: expected names";
            return false;
        }
        if (!loadKind(name.get<std::string>(), pError)) return false;
    }
    mProgram = mRenderer.program("model");
    if (mProgram == nullptr) {
        pError = "the model shader (shaders/model.vert, .frag) does not build";
        return false;
    }
    makeStore(mFrameStore);
    makeStore(mSingleStore);
    // Room for a big fight up front, so that a new peak of some kind mid-fight does not allocate.
    constexpr size_t ROOM = 2048;
    // 2048 figures of 256 floats come to 2 MiB. More figures than that still work, but the vectors
    // then grow during a frame.
    mData.reserve(ROOM * FLOATS_PER_FIGURE);
    mFigures.reserve(ROOM);
    mVisible.reserve(ROOM);
    mOrder.reserve(ROOM);
    // One entry per kind is enough, since draw meets the figures grouped by kind and adds at most
    // one range for each group.
    mRanges.reserve(mKinds.size());
    for (Kind& kind : mKinds)
        kind.figures.reserve(ROOM / 2);
    std::vector<std::string> portraits;
    if (list.contains("portraits"))
        for (const auto& name : list["portraits"]) {
            if (!name.is_string() || kindOf(name.get<std::string>()) < 0) {
                pError = "models/index.json: portraits: " + name.dump() + " is not a listed model";
                return false;
            }
            portraits.push_back(name.get<std::string>());
        }
    if (!portraits.empty()) {
        // The grid is as near to square as whole tiles allow. Five portraits give 3 columns and (5
        // + 3 - 1) / 3 = 2 rows, an atlas of 384 by 256.
        const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(portraits.size()))));
        const int rows = (static_cast<int>(portraits.size()) + cols - 1) / cols;
        if (!mAtlas.create(cols * PORTRAIT_SIZE, rows * PORTRAIT_SIZE, 4)) {
            pError = "the portrait atlas could not be made";
            return false;
        }
        mAtlas.clear({0, 0, 0, 0});
        for (size_t i = 0; i < portraits.size(); ++i) {
            // Tiles fill row by row: with 3 columns, portrait 4 falls in column 1 of row 1, at
            // (128, 128).
            const int x = static_cast<int>(i) % cols * PORTRAIT_SIZE,
                      y = static_cast<int>(i) / cols * PORTRAIT_SIZE;
            // drawSingle takes the size only for its aspect ratio and sets no viewport, so the
            // tile has to be chosen here.
            glViewport(x, y, PORTRAIT_SIZE, PORTRAIT_SIZE);
            drawSingle(kindOf(portraits[i]), PORTRAIT_TINT, 1, 0, PORTRAIT_SIZE, PORTRAIT_SIZE);
            const float w = static_cast<float>(mAtlas.width()), h = static_cast<float>(mAtlas.height());
            // The key carries the "unit:" prefix, and picture needs the same full key. The tile at
            // (128, 128) in a 384 by 256 atlas spans a third to two thirds across and 0.5 to 1 in
            // the other direction.
            mPortraits["unit:" + portraits[i]] = TextureRegion{
                mAtlas.texture(), x / w, y / h, (x + PORTRAIT_SIZE) / w, (y + PORTRAIT_SIZE) / h};
        }
        mAtlas.resolve();
        RenderTarget::bindScreen(mRenderer.width(), mRenderer.height());
        mRenderer.addPictureSource(this);
    }
    return true;
}

// Adds to mKinds and mKindByName only at the end, so a missing or invalid file leaves both
// unchanged.
bool ModelLayer::loadKind(const std::string& pName, std::string& pError) {
    const std::string file = "models/" + pName + ".json";
    const auto text = mRenderer.engine().resources().loadText(file);
    if (!text) {
        pError = file + ": missing";
        return false;
    }
    Kind kind;
    kind.name = pName;
    if (!parseModelDescription(*text, file, kind.description, pError)) return false;
    const ModelMesh mesh = buildModelMesh(kind.description);
    // The sphere around the rest pose has half the box's diagonal as its radius. A box of 1 by 2
    // by 1 gives about 1.22, enough to hold its corners at any rotation.
    kind.center = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
    kind.radius = (mesh.boundsMax - mesh.boundsMin).length() * 0.5f;
    kind.indexCount = static_cast<GLsizei>(mesh.indices.size());
    kind.vao = makeVertexArray();
    kind.vertices = makeBuffer();
    kind.indices = makeBuffer();
    glBindVertexArray(kind.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, kind.vertices.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(ModelVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while the array is bound.
    // drawKinds relies on it and passes no index buffer of its own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, kind.indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto attribute = [](GLuint pIndex, GLint pSize, size_t pOffset) {
        glEnableVertexAttribArray(pIndex);
        glVertexAttribPointer(pIndex, pSize, GL_FLOAT, GL_FALSE, sizeof(ModelVertex),
                              reinterpret_cast<const void*>(pOffset));
    };
    // Locations 0 to 4 advance per vertex and must agree with the inputs of the model shader.
    attribute(0, 3, offsetof(ModelVertex, position));
    attribute(1, 3, offsetof(ModelVertex, normal));
    attribute(2, 3, offsetof(ModelVertex, color));
    attribute(3, 1, offsetof(ModelVertex, joint));
    attribute(4, 1, offsetof(ModelVertex, group));
    // Location 5 carries the figure's index and advances once per instance. It gets no pointer
    // here because drawKinds sets one for each range.
    glEnableVertexAttribArray(5);
    glVertexAttribDivisor(5, 1);
    glBindVertexArray(0);
    // The kind's index is its place in mKinds. A name loaded twice points to the later entry.
    mKindByName[pName] = static_cast<int>(mKinds.size());
    mKinds.push_back(std::move(kind));
    return true;
}

// Creates the GL objects without storage; upload and drawKinds allocate it once a batch exceeds
// the recorded capacity.
void ModelLayer::makeStore(InstanceStore& pStore) {
    pStore.data = makeBuffer();
    pStore.texture = makeTexture();
    pStore.visible = makeBuffer();
}

int ModelLayer::kindOf(std::string_view pName) const {
    const auto it = mKindByName.find(pName);
    return it == mKindByName.end() ? -1 : it->second;
}

// The pointer leads into mKinds, so it goes stale if another loadKind makes that vector grow. An
// unknown name gives null.
const ModelDescription* ModelLayer::description(std::string_view pName) const {
    const int k = kindOf(pName);
    return k < 0 ? nullptr : &mKinds[static_cast<size_t>(k)].description;
}

bool ModelLayer::picture(std::string_view pName, TextureRegion& pOut) {
    const auto it = mPortraits.find(pName);
    if (it == mPortraits.end()) return false;
    pOut = it->second;
    return true;
}

// Appends one block of 256 floats to mData, so the block's number equals the count of figures
// written before it. pJoints must hold JOINT_COUNT matrices. resize zeroes the spare floats at the
// end.
void ModelLayer::writeFigure(const Mat4* pJoints, Color pTint, float pFlash, float pOpacity, uint32_t pMask) {
    std::vector<float>& out = mData;
    const size_t at = out.size();
    out.resize(at + FLOATS_PER_FIGURE);
    float* f = out.data() + at;
    for (size_t j = 0; j < JOINT_COUNT; ++j)
        std::copy(pJoints[j].m, pJoints[j].m + 16, f + j * 16);
    // The extras start at float 240, after 15 matrices of 16. The mask survives as a float because
    // at most 8 groups keep it at 255 or below, which a float holds exactly.
    float* extra = f + JOINT_TEXELS * 4;
    extra[0] = pTint.r, extra[1] = pTint.g, extra[2] = pTint.b, extra[3] = 1;
    extra[4] = pFlash, extra[5] = pOpacity, extra[6] = static_cast<float>(pMask), extra[7] = 0;
}

// Clears the lists before looking for the registry, so without one a following draw shows nothing
// instead of the previous frame's figures.
void ModelLayer::prepare(Renderer& pRenderer) {
    const float now = pRenderer.time();
    const float dt = std::max(0.0f, now - mLastTime);
    mLastTime = now;
    mData.clear();
    mFigures.clear();
    mOrder.clear();
    // A new number invalidates the mFigure indices of the frame before; attachPoint compares
    // against it.
    ++mFrame;
    Engine& engine = pRenderer.engine();
    ModelRegistry* registry = engine.findSystem<ModelRegistry>();
    if (registry == nullptr) return;

    for (ModelRenderer* r : registry->live()) {
        // -1 means not looked up yet. A failed lookup becomes -2, which this test and the one
        // below both pass over, so the error is logged once rather than every frame.
        if (r->mKind == -1) {
            r->mKind = kindOf(r->model);
            if (r->mKind < 0) {
                logError("models: no model \"" + r->model + "\" for " + r->gameObject().name());
                r->mKind = -2;
                continue;
            }
            // The objects that show the optional groups: the root's named children, if any.
            const ModelDescription& d = mKinds[static_cast<size_t>(r->mKind)].description;
            for (size_t g = 0; g < d.groups.size(); ++g) {
                // A group with gear 4 looks for a child named "Gear4", any other for the child its
                // shownWith names. The result is kept by group index, so the search does not
                // repeat each frame.
                const std::string name =
                    d.groups[g].gear != 0 ? "Gear" + std::to_string(d.groups[g].gear) : d.groups[g].shownWith;
                const Transform* child = r->transform().find(name);
                r->mGroupObjects[g] = child != nullptr ? &child->gameObject() : nullptr;
            }
        }
        if (r->mKind >= 0) mKinds[static_cast<size_t>(r->mKind)].figures.push_back(r);
    }
    // Grouped by kind, each kind's figures in registry order (buckets: a sort would allocate).
    for (size_t k = 0; k < mKinds.size(); ++k) {
        for (ModelRenderer* r : mKinds[k].figures)
            mOrder.emplace_back(r, static_cast<int>(k));
        mKinds[k].figures.clear();
    }

    std::array<Mat4, JOINT_COUNT> joints;
    PoseOutput pose;
    // Each pass adds exactly one block to mData and one entry to mFigures, in mOrder's order.
    // Skipping a figure in here would shift the indices that draw and attachPoint use.
    for (auto [r, kindIndex] : mOrder) {
        const Kind& kind = mKinds[static_cast<size_t>(kindIndex)];
        const ModelDescription& d = kind.description;
        const Transform& t = r->transform();
        const Vec3 position = t.position();
        r->mClock += dt;
        // A negative phase means none is set yet. Steps of the golden ratio spread the phases
        // evenly however many figures come: 0, 0.618, 0.236, 0.854 and so on, so neighbours do not
        // move in step.
        if (r->mPhase < 0) r->mPhase = std::fmod(static_cast<float>(mNextPhase++) * 0.618034f, 1.0f);
        if (r->mHasLast && dt > 0) {
            const float speed = (position - r->mLastPosition).length() / dt;
            // Smooths the speed so that uneven steps do not jerk the pose. At dt 0.016 it closes
            // 16% of the gap, and from 0.1 s up it takes the new speed at once. The first frame
            // has no earlier position, and a dt of 0 would divide by zero, so both are skipped.
            r->mSpeed += (speed - r->mSpeed) * std::min(1.0f, dt * 10.0f);
        }
        r->mLastPosition = position;
        r->mHasLast = true;

        PoseInput in;
        in.rig = d.rig;
        if (const Animator* a = r->gameObject().getComponent<Animator>();
            a != nullptr && a->hasController()) {
            const AnimatorStateInfo info = a->currentStateInfo();
            in.state = info.name;
            in.normalizedTime = info.normalizedTime;
            in.clipLength = info.length;
            in.stateSeconds = info.normalizedTime * info.length;
        }
        in.moveSpeed = r->mSpeed;
        in.time = now;
        in.phase = r->mPhase;
        // Counted on the renderer's own clock, which advances only here, so mHitTime has to be a
        // reading of mClock.
        in.hitSeconds = r->mClock - r->mHitTime;
        in.lifted = r->lifted;
        in.stunned = r->stunned;
        computePose(in, pose);

        const Vec3 scale = t.lossyScale() * r->scale;
        // The sink is taken off the world position, so the figure's scale does not change its
        // depth.
        const Mat4 object = Mat4::trs(position - Vec3{0, pose.sink, 0}, t.rotation(), scale);
        poseJoints(object, d, pose, joints.data());
        uint32_t mask = 0;
        for (size_t g = 0; g < d.groups.size(); ++g) {
            const GameObject* o = r->mGroupObjects[g];
            // A child object found earlier decides alone, whatever the level. Without one, gear 4
            // shows at level 5 but not at level 3, and a shownWith group stays hidden. Bit g
            // belongs to the vertices whose group is g + 1.
            const bool shown =
                o != nullptr ? o->activeInHierarchy() : d.groups[g].gear != 0 && r->level >= d.groups[g].gear;
            if (shown) mask |= 1u << g;
        }
        r->mFigure = static_cast<int>(mFigures.size());
        r->mFigureFrame = mFrame;
        writeFigure(joints.data(), r->tint, pose.flash, pose.opacity, mask);
        // The largest axis keeps the sphere big enough under uneven scale, and abs allows for
        // mirrored figures. A radius of 1 at scale 2 becomes 2 * 1.3 + 0.2 = 2.8.
        const float maxScale = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        // Poses reach a little beyond the rest bounds.
        mFigures.push_back({object.transformPoint(kind.center), kind.radius * maxScale * 1.3f + 0.2f,
                            1 << (r->gameObject().layer() & 31)});
    }
    // One upload serves all views of the frame. mData also stays filled on the CPU side, where
    // attachPoint reads it.
    upload(mFrameStore, mData);
}

void ModelLayer::upload(InstanceStore& pStore, const std::vector<float>& pData) {
    if (pData.empty()) return;
    const size_t bytes = pData.size() * sizeof(float);
    glBindBuffer(GL_TEXTURE_BUFFER, pStore.data.get());
    if (bytes > pStore.dataCapacity) {
        // Doubling keeps reallocation rare as the crowd grows. A figure takes 1024 bytes, so going
        // from a full store of 100 to 101 figures makes room for 200.
        pStore.dataCapacity = std::max(bytes, pStore.dataCapacity * 2);
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(pStore.dataCapacity), nullptr,
                     GL_STREAM_DRAW);
        glBindTexture(GL_TEXTURE_BUFFER, pStore.texture.get());
        // Lets the shader fetch the buffer as RGBA32F, four floats to a texel, which is the layout
        // writeFigure packs.
        glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, pStore.data.get());
        glBindTexture(GL_TEXTURE_BUFFER, 0);
    }
    glBufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(bytes), pData.data());
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
}

// Can run for several views after one prepare, as it rebuilds only the visible list and the
// ranges. If figures of kinds 0, 0, 1, 1, 1 lose number 1 to culling, mVisible is 0, 2, 3, 4 and
// the ranges are kind 0 from 0 with 1 figure and kind 1 from 1 with 3.
void ModelLayer::draw(Renderer& pRenderer, const RenderView& pView) {
    (void)pRenderer;
    mVisible.clear();
    mRanges.clear();
    size_t figure = 0;
    while (figure < mOrder.size()) {
        const int kind = mOrder[figure].second;
        const size_t first = mVisible.size();
        for (; figure < mOrder.size() && mOrder[figure].second == kind; ++figure) {
            const Figure& f = mFigures[figure];
            if ((pView.cullingMask & f.layerBit) == 0) continue;
            if (!sphereVisible(pView.viewProjection, f.center, f.radius)) continue;
            mVisible.push_back(static_cast<uint32_t>(figure));
        }
        // A kind with nothing visible gets no range and so costs no draw call.
        if (mVisible.size() > first) mRanges.push_back({kind, {first, mVisible.size() - first}});
    }
    drawKinds(pView, mFrameStore, mVisible, mRanges);
}

// pRanges cuts pVisible into runs of one kind, and pVisible holds block numbers in pStore, so
// upload must have filled that store first. The caller picks the render target and viewport.
void ModelLayer::drawKinds(const RenderView& pView, InstanceStore& pStore,
                           const std::vector<uint32_t>& pVisible,
                           const std::vector<std::pair<int, std::pair<size_t, size_t>>>& pRanges) {
    if (pRanges.empty() || mProgram == nullptr) return;
    glBindBuffer(GL_ARRAY_BUFFER, pStore.visible.get());
    const size_t bytes = pVisible.size() * sizeof(uint32_t);
    if (bytes > pStore.visibleCapacity) {
        pStore.visibleCapacity = std::max(bytes, pStore.visibleCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pStore.visibleCapacity), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), pVisible.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);

    mProgram->use();
    glUniformMatrix4fv(mProgram->uniform("uViewProjection"), 1, GL_FALSE, pView.viewProjection.m);
    glUniform3f(mProgram->uniform("uEye"), pView.eye.x, pView.eye.y, pView.eye.z);
    const Vec3 sun = lighting::SUN_DIRECTION;
    glUniform3f(mProgram->uniform("uSunDirection"), sun.x, sun.y, sun.z);
    glUniform3f(mProgram->uniform("uSunColor"), lighting::SUN_COLOR.x, lighting::SUN_COLOR.y,
                lighting::SUN_COLOR.z);
    glUniform3f(mProgram->uniform("uSkyAmbient"), lighting::SKY_AMBIENT.x, lighting::SKY_AMBIENT.y,
                lighting::SKY_AMBIENT.z);
    glUniform3f(mProgram->uniform("uGroundAmbient"), lighting::GROUND_AMBIENT.x, lighting::GROUND_AMBIENT.y,
                lighting::GROUND_AMBIENT.z);
    glUniform1f(mProgram->uniform("uRim"), lighting::RIM_STRENGTH);
    // The sampler is given unit 0, the same unit the buffer texture is bound to just below.
    glUniform1i(mProgram->uniform("uFigures"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_BUFFER, pStore.texture.get());

    int instances = 0;
    for (const auto& [kindIndex, range] : pRanges) {
        const Kind& kind = mKinds[static_cast<size_t>(kindIndex)];
        glBindVertexArray(kind.vao.get());
        glBindBuffer(GL_ARRAY_BUFFER, pStore.visible.get());
        glVertexAttribIPointer(5, 1, GL_UNSIGNED_INT, sizeof(uint32_t),
                               reinterpret_cast<const void*>(range.first * sizeof(uint32_t)));
        glDrawElementsInstanced(GL_TRIANGLES, kind.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(range.second));
        instances += static_cast<int>(range.second);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    // Culling and winding are put back, while the depth and blend settings stay as set above, so a
    // later pass must set its own.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    mRenderer.count(static_cast<int>(pRanges.size()), instances);
}

// Draws one figure at the origin in the pose of a default PoseInput. There is no object with
// children here, so shownWith groups stay hidden and gear follows pLevel alone; portraits at level
// 1 show neither tier.
void ModelLayer::drawSingle(int pKind, Color pTint, int pLevel, float pYawDegrees, int pWidth, int pHeight) {
    if (pKind < 0) return;
    const Kind& kind = mKinds[static_cast<size_t>(pKind)];
    const ModelDescription& d = kind.description;
    PoseOutput pose;
    PoseInput in;
    in.rig = d.rig;
    computePose(in, pose);
    std::array<Mat4, JOINT_COUNT> joints;
    poseJoints(Mat4::identity(), d, pose, joints.data());
    uint32_t mask = 0;
    for (size_t g = 0; g < d.groups.size(); ++g)
        if (d.groups[g].gear != 0 && pLevel >= d.groups[g].gear) mask |= 1u << g;
    // mData belongs to the frame: keep it while this figure borrows the buffer.
    std::swap(mData, mSingleData);
    // The borrowed vector still holds the last single figure; without clearing, the new one would
    // become block 1 while the draw below reads block 0.
    mData.clear();
    writeFigure(joints.data(), pTint, 0, 1, mask);
    upload(mSingleStore, mData);
    std::swap(mData, mSingleData);

    // A 3/4 view from the front left, a little above, framing the bounding sphere.
    constexpr float FOV = 30.0f;
    // At yaw 0 the direction comes to about (-0.56, 0.21, 0.80): left of the model, slightly above
    // and in front.
    const float yaw = (pYawDegrees - 35.0f) * DEG2RAD, pitch = 12.0f * DEG2RAD;
    // The sine, not the tangent, makes the edge of the view touch the sphere. Half of 30 degrees
    // gives radius / 0.259, and the 2% margin brings it to about 3.94 radii.
    const float distance = kind.radius / std::sin(FOV * 0.5f * DEG2RAD) * 1.02f;
    const Vec3 dir{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    RenderView view;
    view.eye = kind.center + dir * distance;
    view.view = lookAt(view.eye, kind.center);
    // The clip planes lie two radii either side of the centre, at about 1.94 and 5.94 radii. The
    // 0.01 floor keeps the near plane positive for a model of no size, and the height is at least
    // 1 to avoid dividing by zero.
    view.projection =
        Mat4::perspective(FOV, static_cast<float>(pWidth) / static_cast<float>(std::max(1, pHeight)),
                          std::max(0.01f, distance - kind.radius * 2), distance + kind.radius * 2);
    view.viewProjection = view.projection * view.view;
    view.width = pWidth;
    view.height = pHeight;
    const std::vector<uint32_t> visible{0};
    const std::vector<std::pair<int, std::pair<size_t, size_t>>> ranges{{pKind, {0, 1}}};
    drawKinds(view, mSingleStore, visible, ranges);
}

// Gives the world position of an attach point from the matrices prepare wrote. It fails, leaving
// pWorld untouched, when the figure was not posed in the latest frame, as its index could then
// belong to another figure, or when the model lacks the point.
bool ModelLayer::attachPoint(const ModelRenderer& pFigure, Attach pPoint, Vec3& pWorld) const {
    if (pFigure.mFigure < 0 || pFigure.mKind < 0 || pFigure.mFigureFrame != mFrame) return false;
    const AttachPoint& a =
        mKinds[static_cast<size_t>(pFigure.mKind)].description.attach[static_cast<size_t>(pPoint)];
    if (!a.present) return false;
    Mat4 joint;
    // Figure 2 with joint index 8, for example, starts at float 2 * 256 + 8 * 16 = 640.
    const float* f =
        mData.data() + static_cast<size_t>(pFigure.mFigure) * FLOATS_PER_FIGURE + jointIndex(a.joint) * 16;
    std::copy(f, f + 16, joint.m);
    // The joint matrices move points given in the model's rest frame, so the attach position is
    // measured from the model's origin, not from the joint's pivot.
    pWorld = joint.transformPoint(a.at);
    return true;
}

// An unknown name or invalid target returns false before anything is drawn. On success the screen
// is bound again, so a caller drawing elsewhere must rebind its own target.
bool ModelLayer::renderPreview(RenderTarget& pTarget, std::string_view pName, Color pTint, int pLevel,
                               float pYawDegrees) {
    const int kind = kindOf(pName);
    if (kind < 0 || !pTarget.valid()) return false;
    pTarget.clear({0, 0, 0, 0});
    drawSingle(kind, pTint, pLevel, pYawDegrees, pTarget.width(), pTarget.height());
    pTarget.resolve();
    RenderTarget::bindScreen(mRenderer.width(), mRenderer.height());
    return true;
}

} // namespace eng::render
