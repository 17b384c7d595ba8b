<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>正在播放</title>
<!-- One page plays every channel: play.asp?id=N picks its row of the table
     below. It starts at once with sound and fills the player pane. -->
<style>
  html, body { margin: 0; height: 100%; background: #000; color: #fff; font: 16px sans-serif; overflow: hidden; }
  video { position: fixed; inset: 0; width: 100%; height: 100%; object-fit: contain; background: #000; }
  #bug { position: fixed; top: 14px; left: 16px; display: flex; align-items: center; gap: 8px;
         padding: 4px 10px; border-radius: 4px; background: rgba(0, 0, 0, .45); font-size: 15px; }
  #badge { padding: 1px 6px; border-radius: 3px; background: #e53935; font-size: 12px; }
  #status { position: fixed; left: 0; right: 0; top: 45%; text-align: center; color: #8fa3bf; }
  #radio { position: fixed; inset: 0; display: none; flex-direction: column; align-items: center;
           justify-content: center; gap: 18px; background: radial-gradient(#3a1d0a, #000 70%); }
  #radio .title { font-size: 28px; }
  #bars { display: flex; align-items: flex-end; gap: 6px; height: 80px; }
  #bars i { display: block; width: 10px; height: 100%; background: #ff9800; transform-origin: bottom;
            animation: bounce 0.9s ease-in-out infinite alternate paused; }
  #bars.on i { animation-play-state: running; }
  @keyframes bounce { from { transform: scaleY(.15); } to { transform: scaleY(1); } }
</style>
<script src="/media/hls.min.js"></script>
</head>
<body>
<div id="radio"><div id="bars"></div><div class="title"></div><div>FM 98.6 · 24 小时不间断</div></div>
<div id="status">正在连接…</div>
<div id="bug"><span id="name"></span><span id="badge">直播</span></div>
<script>
var channels = {
  1: {name: '新闻综合', src: '/live/ts.m3u8', kind: 'hls'},
  2: {name: '体育赛事', src: '/live/fmp4.m3u8', kind: 'hls'},
  3: {name: '电影点播', src: '/media/film.mp4', kind: 'file'},
  4: {name: '音乐广播', src: '/stream/radio.mp3', kind: 'radio'},
  5: {name: '少儿动画', src: '/live/ts.m3u8', kind: 'native'},
  6: {name: '财经资讯', src: '/live/fmp4.m3u8', kind: 'hls'},
  7: {name: '综艺娱乐', src: '/stream/live.flv', kind: 'flv'},
  8: {name: '纪实探索', src: '/live/hevc.m3u8', kind: 'hls'}
};
var id = new URLSearchParams(location.search).get('id') || '1';
var channel = channels[id] || channels[1];

// What the page does, told to the service the way the tests' pages tell it.
function report(e, t) {
  new Image().src = '/report?event=' + e + '&id=' + id + '&t=' + (t === undefined ? Date.now() : t);
}

document.title = channel.name + ' - 正在播放';
document.getElementById('name').textContent = channel.name;
if (channel.kind === 'file') document.getElementById('badge').textContent = '点播';

var media = document.createElement(channel.kind === 'radio' ? 'audio' : 'video');
media.autoplay = true;
media.playsInline = true;
// Round again by hand: with the loop attribute set, the engine's web process
// stalled for some 7 s whenever the pane left this page for another.
if (channel.kind === 'file') media.addEventListener('ended', function () { media.currentTime = 0; media.play(); });
if (channel.kind === 'radio') {
  var bars = document.getElementById('bars');
  for (var i = 0; i < 16; i++) {
    var bar = document.createElement('i');
    bar.style.animationDelay = (-i * 0.37 % 0.9) + 's';
    bar.style.animationDuration = (0.5 + (i * 7 % 5) / 10) + 's';
    bars.appendChild(bar);
  }
  document.querySelector('#radio .title').textContent = channel.name;
  document.getElementById('radio').style.display = 'flex';
  media.addEventListener('playing', function () { bars.className = 'on'; });
  media.addEventListener('pause', function () { bars.className = ''; });
}
document.body.insertBefore(media, document.body.firstChild);

media.addEventListener('playing', function () {
  document.getElementById('status').style.display = 'none';
  // With the media's time then, for the time lost to stalls after it.
  report('playing', Date.now() + '&at=' + media.currentTime.toFixed(3));
});
// The first picture on screen: the frame painted after playback starts. Not
// requestVideoFrameCallback, which not every engine calls back when the page
// is drawn without GL.
media.addEventListener('playing', function () {
  requestAnimationFrame(function () { requestAnimationFrame(function () { report('frame'); }); });
}, {once: true});
// On the air: playing and in sight. A page loaded out of sight ahead of
// its pick plays there muted, and is on the air once it is shown.
var played = false, onAir = false;
function reportOnAir() {
  if (onAir || !played || document.visibilityState !== 'visible') return;
  onAir = true;
  report('on-air');
}
media.addEventListener('playing', function () { played = true; reportOnAir(); });
document.addEventListener('visibilitychange', reportOnAir);
// With the number of video frames shown so far, so a channel whose sound
// plays on over a picture the engine cannot decode is told apart.
function framesShown() {
  var quality = media.getVideoPlaybackQuality ? media.getVideoPlaybackQuality() : null;
  return quality ? quality.totalVideoFrames - quality.droppedVideoFrames : 0;
}
setInterval(function () { report('time', media.currentTime.toFixed(2) + '&frames=' + framesShown()); }, 1000);

// The viewer lets a channel start with sound. Anywhere that does not, play
// muted rather than show a still picture, and say so.
function start() {
  var playing = media.play();
  if (playing) playing.catch(function (e) {
    if (e.name !== 'NotAllowedError') return;
    report('autoplay-refused');
    media.muted = true;
    media.play();
  });
}

// HTTP-FLV, one endless response, turned into fMP4 for the media source by
// mpegts.js. Only this channel loads it, so the others start no later.
function playFlv() {
  var player = null;
  function connect() {
    player = mpegts.createPlayer({type: 'flv', isLive: true, url: channel.src}, {enableStashBuffer: false});
    // A live stream that drops out is picked up again where it now is.
    player.on(mpegts.Events.ERROR, function (type, detail) {
      report('error&detail=' + encodeURIComponent(type + ':' + detail));
      player.destroy();
      setTimeout(connect, 1000);
    });
    player.attachMediaElement(media);
    player.load();
    start();
  }
  connect();
}

if (channel.kind === 'flv') {
  var script = document.createElement('script');
  script.src = '/media/mpegts.js';
  script.onload = function () {
    if (mpegts.getFeatureList().mseLivePlayback) playFlv();
    else report('error&detail=no-media-source');
  };
  document.head.appendChild(script);
} else if (channel.kind === 'hls' && window.Hls && Hls.isSupported()) {
  var hls = new Hls();
  // A last resort, which costs a second or two of picture: hls.js rides out
  // short stalls itself, and the service's live streams run on without a
  // break. Only a stall that has lasted 8 s gets a fresh media source.
  var stalledSince = 0;
  media.addEventListener('timeupdate', function () { stalledSince = 0; });
  setInterval(function () {
    if (!stalledSince || Date.now() - stalledSince < 8000) return;
    stalledSince = 0;
    report('recover');
    hls.recoverMediaError();
  }, 1000);
  hls.on(Hls.Events.MANIFEST_PARSED, start);
  hls.on(Hls.Events.ERROR, function (event, data) {
    if (data.details === Hls.ErrorDetails.BUFFER_STALLED_ERROR && !stalledSince) stalledSince = Date.now();
    if (!data.fatal) return;
    report('error&detail=' + encodeURIComponent(data.details));
    // A live stream that drops out is picked up again where it now is.
    if (data.type === Hls.ErrorTypes.MEDIA_ERROR) hls.recoverMediaError();
    else setTimeout(function () { hls.startLoad(); }, 1000);
  });
  hls.loadSource(channel.src);
  hls.attachMedia(media);
} else {
  media.src = channel.src;
  start();
}
window.addEventListener('load', function () { report('channel-ready'); });
</script>
</body>
</html>
